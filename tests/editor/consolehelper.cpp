// Child program for the console tests. Each argument is one step:
//   out:TEXT   TEXT and a line break on stdout     err:TEXT  the same on stderr
//   raw:TEXT   TEXT on stdout, \n \0 \xHH unescaped, no line break added
//   sleep:MS   wait                                exit:N    end with code N
//   stdin      read stdin to its end, then print "stdin closed"
//   args       print every later argument in brackets, one a line
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

static std::string unescape(const char *text)
{
    std::string out;
    for (const char *p = text; *p; ++p) {
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        if (*p == 'n') {
            out += '\n';
        } else if (*p == '0') {
            out += '\0';
        } else if (*p == 'x' && p[1] && p[2]) {
            const char hex[3] = {p[1], p[2], 0};
            out += char(std::strtol(hex, nullptr, 16));
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        const std::string value = step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
        if (step.rfind("out:", 0) == 0) {
            std::fprintf(stdout, "%s\n", value.c_str());
            std::fflush(stdout);
        } else if (step.rfind("err:", 0) == 0) {
            std::fprintf(stderr, "%s\n", value.c_str());
            std::fflush(stderr);
        } else if (step.rfind("raw:", 0) == 0) {
            const std::string bytes = unescape(value.c_str());
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        } else if (step.rfind("sleep:", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
        } else if (step.rfind("exit:", 0) == 0) {
            return std::atoi(value.c_str());
        } else if (step == "stdin") {
            while (std::fgetc(stdin) != EOF) {
            }
            std::fprintf(stdout, "stdin closed\n");
            std::fflush(stdout);
        } else if (step == "args") {
            for (int j = i + 1; j < argc; ++j)
                std::fprintf(stdout, "[%s]\n", argv[j]);
            std::fflush(stdout);
            return 0;
        }
    }
    return 0;
}
