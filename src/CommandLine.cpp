/*
 * Turns the argument list into client options or one error message. The options start from the
 * build's defaults, then each argument overwrites its own field from left to right, so the last of
 * a repeated option wins. Plain switches are handled in the loop itself; options with a value go
 * through a table of setters that write straight into the result. The first bad argument ends the
 * parse with a message followed by the usage text.
 */
#include "CommandLine.h"

#include <cstdlib>
#include <functional>
#include <map>

#ifndef ORV_ENVIRONMENT
#define ORV_ENVIRONMENT "dev"
#endif
#ifndef ORV_LOOKUP_URL
#define ORV_LOOKUP_URL ""
#endif
#ifndef ORV_LOBBY_URL
#define ORV_LOBBY_URL ""
#endif
#ifndef ORV_RESOURCE_DIR
#define ORV_RESOURCE_DIR "resources"
#endif

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be "/orvantis"
    // at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orvantis";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/orvantis";
    return "orvantis-data";
}

std::string commandLineUsage() {
    return "usage: orvantis [--headless] [--run-ms MS] [--screenshot FILE] [--data-dir DIR] [--resources DIR]\n"
           "                [--lookup-url URL] [--lobby-url URL] [--environment live|dev|external]\n"
           "                [--locale xx_YY] [--ca-file FILE] [--scene NAME] [--list-scenes]\n"
           "                [--overlaps]\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    ClientOptions& o = r.options;
    o.dataDir = defaultDataDir();
    o.resourceDir = ORV_RESOURCE_DIR;
    o.lookupUrl = ORV_LOOKUP_URL;
    o.lobbyUrl = ORV_LOBBY_URL;
    o.environment = ORV_ENVIRONMENT;

    using Setter = std::function<std::string(const std::string&)>;
    // The setters refer to r.options, so the table must not outlive this call. An empty string
    // returned means the value was accepted.
    const std::map<std::string, Setter> withValue = {
        {"--run-ms", [&](const std::string& v) -> std::string {
             char* end = nullptr;
             double ms = std::strtod(v.c_str(), &end);
             // strtod stops at the first character it cannot use: "50ms" leaves end at "m" and is
             // refused. An empty text leaves end on the terminator, so it needs its own test.
             if (v.empty() || *end != '\0' || ms < 0) return "--run-ms takes a number of milliseconds, not '" + v + "'";
             o.runMs = ms;
             return {};
         }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return std::string(); }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return std::string(); }},
        {"--resources", [&](const std::string& v) { o.resourceDir = v; return std::string(); }},
        {"--lookup-url", [&](const std::string& v) { o.lookupUrl = v; return std::string(); }},
        {"--lobby-url", [&](const std::string& v) { o.lobbyUrl = v; return std::string(); }},
        {"--environment", [&](const std::string& v) -> std::string {
             if (v != "live" && v != "dev" && v != "external") return "--environment takes live, dev or external, not '" + v + "'";
             o.environment = v;
             return {};
         }},
        {"--locale", [&](const std::string& v) { o.locale = v; return std::string(); }},
        {"--ca-file", [&](const std::string& v) { o.caFile = v; return std::string(); }},
        {"--scene", [&](const std::string& v) { o.scene = v; return std::string(); }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits: "--lookup-url=a?b=c" gives the value "a?b=c".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // A switch written with a value, such as "--headless=1", fails these tests, is not in the
        // table either and ends as an unknown option.
        if (a == "--headless" && !inlineValue) { o.headless = true; continue; }
        if (a == "--list-scenes" && !inlineValue) { o.listScenes = true; continue; }
        if (a == "--overlaps" && !inlineValue) { o.overlaps = true; continue; }
        if ((a == "--help" || a == "-h") && !inlineValue) { o.help = true; continue; }
        auto it = withValue.find(a);
        if (it == withValue.end()) {
            r.error = "unknown option '" + args[i] + "'\n" + commandLineUsage();
            return r;
        }
        // Tests the flag and not the text, so "--scene=" passes an empty value and leaves the next
        // argument alone.
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value\n" + commandLineUsage();
                return r;
            }
            // The next argument is taken as it stands, even when it begins with dashes; advancing
            // i keeps it from being read again as an option.
            value = args[++i];
        }
        if (std::string err = it->second(value); !err.empty()) {
            r.error = err + "\n" + commandLineUsage();
            return r;
        }
    }
    return r;
}
