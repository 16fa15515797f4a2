#pragma once

// A test that runs the dashfall program in a folder of its own and reads what it wrote.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace dashfall::testsupport {

/// The folder is fresh for each process and test, so parallel runs of the suite never share
/// a save or an output, and it is removed afterwards.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(std::string folderPrefix) : m_Prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (m_Prefix + std::to_string(getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The program's exit code (-1 when it did not exit); standard error goes to err.txt.
    int Run(const std::string& args, const std::string& out = "out.txt") {
        const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(DASHFALL_EXE) +
                                "' " + args + " > " + out + " 2> err.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
    }

    std::filesystem::path dir;

private:
    std::string m_Prefix;
};

}  // namespace dashfall::testsupport
