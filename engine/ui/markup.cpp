/*
 * Turns text with inline colour tags and line breaks into lines of coloured runs, or into plain
 * text. ParseMarkup and StripMarkup both go through TokensOf, where Tokenize cuts the text into
 * tokens and MatchColors pairs colour openings with closings; an unmatched tag then comes out as
 * its own source text. Pairing has to finish before colours are applied, because an opening cannot
 * tell whether it will be closed. Tokens hold views into the caller's text, while the results own
 * copies.
 */
#include "engine/ui/markup.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace Engine {

namespace {

enum class TokenKind { Text, Open, Close, Break };

struct Token {
    TokenKind Kind;
    std::string_view Raw; // the source text, shown when the tag turns out unmatched
    Color Tint;
    bool Matched = false;
};

// The casts are needed because std::tolower is undefined for a negative char.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// True for an empty view as well, so the caller tests the length too.
bool IsHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    value = Trim(value);
    // Asks for two characters so that a lone quote is not taken as both the opening and the
    // closing one. A quoted "red" has size 5 and leaves the 3 characters inside.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
        if (value.back() != value.front()) return std::nullopt;
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        std::string_view digits = value.substr(1);
        // Color::FromHex answers a loud magenta for bad input; here bad input stays text.
        if ((digits.size() != 6 && digits.size() != 8) || !IsHex(digits)) return std::nullopt;
        return Color::FromHex(value);
    }
    return NamedMarkupColor(value);
}

// The tag between '<' and '>', or nullopt when it is not one we know.
std::optional<Token> ParseTag(std::string_view inner, std::string_view raw) {
    std::string_view t = Trim(inner);
    if (EqualsNoCase(t, "br") || EqualsNoCase(t, "br/") || EqualsNoCase(t, "br /"))
        return Token{TokenKind::Break, raw, {}};
    if (EqualsNoCase(t, "/color")) return Token{TokenKind::Close, raw, {}};
    // Requires more than the six characters of "color=", so a tag without a value falls through
    // and stays text.
    if (t.size() > 6 && EqualsNoCase(t.substr(0, 6), "color=")) {
        if (auto c = ParseColorValue(t.substr(6))) return Token{TokenKind::Open, raw, *c};
    }
    return std::nullopt;
}

// Text from textStart up to i is plain and not yet emitted. A rejected tag leaves textStart alone,
// so it ends up in one Text token together with the plain text around it.
void Tokenize(std::string_view text, std::vector<Token>& out) {
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) out.push_back({TokenKind::Text, text.substr(textStart, end - textStart), {}});
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            flushText(i);
            out.push_back({TokenKind::Break, text.substr(i, 1), {}, true});
            textStart = ++i;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // A '<' before the closing '>' means this one was plain text.
        size_t close = text.find_first_of("<>", i + 1);
        // Steps over this '<' alone, so that a later one gets its own try: with a doubled '<'
        // before a break tag, the first becomes text and the second opens the tag.
        if (close == std::string_view::npos || text[close] == '<') {
            ++i;
            continue;
        }
        std::string_view raw = text.substr(i, close - i + 1);
        if (auto tag = ParseTag(text.substr(i + 1, close - i - 1), raw)) {
            flushText(i);
            if (tag->Kind == TokenKind::Break) tag->Matched = true;
            out.push_back(*tag);
            textStart = close + 1;
        }
        i = close + 1;
    }
    flushText(text.size());
}

// A stack pairs a closing with the nearest opening still unpaired. After a red opening, a blue
// opening and one closing, the closing takes blue; red is left on the stack, stays unmatched and
// is shown as text.
void MatchColors(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind == TokenKind::Open) {
            open.push_back(i);
        } else if (tokens[i].Kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].Matched = true;
            tokens[i].Matched = true;
            open.pop_back();
        }
    }
}

// Joining equal colours keeps a tag shown as text in one run with its surroundings. The caller
// must pass at least one line.
void Append(std::vector<MarkupLine>& lines, std::string_view text, Color tint) {
    if (text.empty()) return;
    auto& runs = lines.back().Runs;
    if (!runs.empty() && runs.back().Tint == tint)
        runs.back().Text.append(text);
    else
        runs.push_back({std::string(text), tint});
}

std::vector<Token> TokensOf(std::string_view text) {
    std::vector<Token> tokens;
    Tokenize(text, tokens);
    MatchColors(tokens);
    return tokens;
}

} // namespace

// colors is a stack with baseColor at the bottom. It never runs empty, since MatchColors marks a
// closing only together with an earlier opening. Starting with one line gives empty text a single
// line without runs.
std::vector<MarkupLine> ParseMarkup(std::string_view text, Color baseColor) {
    std::vector<MarkupLine> lines(1);
    std::vector<Color> colors{baseColor};
    for (const Token& t : TokensOf(text)) {
        if (t.Kind == TokenKind::Text || !t.Matched) {
            Append(lines, t.Raw, colors.back());
        } else if (t.Kind == TokenKind::Break) {
            lines.emplace_back();
        } else if (t.Kind == TokenKind::Open) {
            colors.push_back(t.Tint);
        } else {
            colors.pop_back();
        }
    }
    return lines;
}

// Works from the same tokens as ParseMarkup, so unmatched tags are kept here too, while matched
// colour tags add nothing.
std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const Token& t : TokensOf(text)) {
        if (t.Kind == TokenKind::Text || !t.Matched)
            out.append(t.Raw);
        else if (t.Kind == TokenKind::Break)
            out.push_back('\n');
    }
    return out;
}

// An unknown name gives nullopt, which makes ParseTag leave the tag as text. As in CSS, green is
// the darker 0, 128, 0 and lime the full 0, 255, 0.
std::optional<Color> NamedMarkupColor(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Color>, 15> NAMES{{
        {"yellow", {255, 255, 0}},
        {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},
        {"white", {255, 255, 255}},
        {"black", {0, 0, 0}},
        {"blue", {0, 0, 255}},
        {"orange", {255, 165, 0}},
        {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},
        {"cyan", {0, 255, 255}},
        {"magenta", {255, 0, 255}},
        {"purple", {128, 0, 128}},
        {"brown", {165, 42, 42}},
        {"lime", {0, 255, 0}},
        {"silver", {192, 192, 192}},
    }};
    for (const auto& [n, c] : NAMES)
        if (EqualsNoCase(n, name)) return c;
    return std::nullopt;
}

} // namespace Engine
