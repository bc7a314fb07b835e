#include "tests/support/trace_capture.hpp"

#include "engine/core/trace.hpp"
#include "tests/support/trace_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace Valdrin::Testing {

TraceCapture::TraceCapture() {
    // A parameterised test's name holds a '/', which is no part of a file name.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    _path = std::filesystem::temp_directory_path() /
            ("valdrin_trace_" + std::to_string(::getpid()) + "_" + name + ".jsonl");
    EXPECT_TRUE(Engine::Trace::Open(_path));
}

TraceCapture::~TraceCapture() {
    Engine::Trace::Close();
    std::filesystem::remove(_path);
}

std::vector<nlohmann::json> TraceCapture::Events(const std::string& ev) const { return ReadTrace(_path, ev); }

} // namespace Valdrin::Testing
