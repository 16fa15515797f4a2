/*
 * Hands the command line to the application and turns exceptions into one line on stderr and an
 * exit status. The error types named here end with status 2, any other std::exception with 1, and
 * a normal run returns what RunApplication gives.
 */
#include "app/lib/Application.h"
#include "app/lib/CommandLine.h"
#include "app/lib/InputScript.h"
#include "platform/data/DataError.h"
#include "platform/desktop/AdsConfig.h"
#include "platform/desktop/StartMarks.h"
#include "platform/desktop/StoreError.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    engine::StartMarks::Mark("main");
    // Skips argv[0], the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return dashfall::RunApplication(dashfall::ParseCommandLine(args));
    } catch (const dashfall::UsageError& e) {
        std::fprintf(stderr, "dashfall: %s\n", e.what());
    } catch (const dashfall::InputScriptError& e) {
        std::fprintf(stderr, "dashfall: --input: %s\n", e.what());
    } catch (const engine::StoreLockedError& e) {
        std::fprintf(stderr, "dashfall: %s\n", e.what());
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "dashfall: %s\n", e.what());
    } catch (const engine::AdsConfigError& e) {
        std::fprintf(stderr, "dashfall: %s\n", e.what());
    } catch (const engine::DataError& e) {
        // The general handler must stay last: handlers are tried in order, and it would also catch
        // InputScriptError, turning its status 2 into 1.
        std::fprintf(stderr, "dashfall: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dashfall: %s\n", e.what());
        return 1;
    }
    return 2;
}
