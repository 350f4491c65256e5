// qex6-case FILE...: runs case files, each in a child process of its own so that no
// calculator state passes from one file to the next. Exit 0 when every expect holds.
#include "case_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qex6-case FILE...\n");
        return 2;
    }
    int failed_files = 0;
    for (int i = 1; i < argc; ++i) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("qex6-case: fork");
            return 2;
        }
        if (pid == 0) {
            qex_case::Outcome o = qex_case::run_file(argv[i], QEX_DIST_DIR);
            std::fputs(o.printed.c_str(), stdout);
            for (auto& f : o.failures) std::printf("%s\n", f.c_str());
            std::fflush(stdout);
            _exit(o.failures.empty() ? 0 : 1);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed_files;
            if (!WIFEXITED(status))
                std::printf("%s: the run ended abnormally (signal %d)\n", argv[i], WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
    }
    if (argc > 2) std::printf("%d of %d case files failed\n", failed_files, argc - 1);
    return failed_files ? 1 : 0;
}
