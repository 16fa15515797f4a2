// The real game in a real window: under a virtual display the bot plays for a few
// seconds, and the program exits cleanly; without a display it says so and exits 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// std::system returns a wait status, not an exit code, so it is unpacked here. A shell ended by a
// signal gives -1, which matches no code the tests expect.
int RunShell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened yields an empty string, so a missing dump fails the search below
// instead of throwing.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(DashfallWindowTest, BotPlaysInAWindowUnderAVirtualDisplayAndExitsCleanly) {
    if (RunShell("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The process id keeps test processes running side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dashfall-window-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The cd makes the relative dump.json and out.txt land in the test's directory. The in-memory
    // store and fixed seed keep earlier saves and chance out of the run.
    const std::string cmd =
        "cd '" + dir.string() +
        "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' '" +
        std::string(DASHFALL_EXE) +
        "' --autoplay --frames 240 --seed 3 --store :memory: --set Tutorial=int:0 "
        "--scene run --dump dump.json > out.txt 2>&1";
    EXPECT_EQ(RunShell(cmd), 0) << Slurp(dir / "out.txt");
    const std::string dump = Slurp(dir / "dump.json");
    EXPECT_NE(dump.find("\"frame\": 240"), std::string::npos) << dump.substr(0, 200);
    std::filesystem::remove_all(dir);
}

TEST(DashfallWindowTest, WithoutADisplayItSuggestsHeadlessAndExits2) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dashfall-nodisplay-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string cmd =
        "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= '" +
        std::string(DASHFALL_EXE) + "' --store :memory: --frames 5 > out.txt 2>&1";
    EXPECT_EQ(RunShell(cmd), 2);
    // Exit code 2 alone could have another cause, so the output must also name the flag.
    EXPECT_NE(Slurp(dir / "out.txt").find("--headless"), std::string::npos)
        << Slurp(dir / "out.txt");
    std::filesystem::remove_all(dir);
}
