#include "tests/support/trace_capture.hpp"

#include "engine/core/trace.hpp"
#include "tests/support/trace_reader.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Valdrin::Testing {

TraceCapture::TraceCapture() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = std::filesystem::temp_directory_path() /
            ("valdrin_trace_" + std::to_string(::getpid()) + "_" + test->name() + ".jsonl");
    EXPECT_TRUE(Engine::Trace::Open(_path));
}

TraceCapture::~TraceCapture() {
    Engine::Trace::Close();
    std::filesystem::remove(_path);
}

std::vector<nlohmann::json> TraceCapture::Events(const std::string& ev) const { return ReadTrace(_path, ev); }

} // namespace Valdrin::Testing
