// slots-server as a program: it tells where it listens, serves, and stops on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Runs the server program as a child process, with its standard output and error joined in one
// pipe. pid stays at -1 when no pipe could be made, so a test checks it before signalling.
struct Program {
  pid_t pid = -1;
  int out = -1;

  explicit Program(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      std::vector<char*> argv;
      static std::string program = SLOTS_SERVER_PROGRAM;
      argv.push_back(program.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only when execv fails. _exit ends the child without running the exit handlers it
      // copied from the test process.
      _exit(127);
    }
    // With the parent's write end closed, reading meets the end of the output once the child is
    // gone instead of waiting for the timeout.
    close(fds[1]);
    out = fds[0];
  }
  ~Program() {
    // A result of 0 means the child is still running; it is killed, and the second wait reaps it.
    // After exitCode() has reaped it, pid is -1 and nothing is signalled.
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }

  // Output up to the first line break, waiting at most 10 s for it.
  std::string line() {
    // Reads byte by byte, so that what follows the line break stays in the pipe for the next call.
    // At a timeout or the end of the output, the text so far is returned.
    std::string text;
    char c;
    pollfd p{out, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(out, &c, 1) == 1 && c != '\n') text += c;
    return text;
  }

  // Polls 1000 times with 10 ms between, about 10 s. Gives -1 when a signal ended the child and -2
  // when it is still running.
  int exitCode() {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -2;
  }
};

TEST(ServerProgram, ListensWhereItSaysServesAndStopsOnSigterm) {
  // Declared before the program, so it is destroyed after the child has been stopped.
  TempDir dir;
  Program p({"--listen", "127.0.0.1:0", "--store", "sqlite:" + (dir.path() / "s.sqlite").string()});
  ASSERT_GT(p.pid, 0);
  const std::string first = p.line();
  const std::string prefix = "slots-server: listening on http://127.0.0.1:";
  ASSERT_TRUE(first.starts_with(prefix)) << first;
  // stoi stops at the first character that is not a digit, so text after the port does no harm.
  const int port = std::stoi(first.substr(prefix.size()));
  ASSERT_GT(port, 0);

  {
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "OK");
    auto pool = client.Post("/jackpot.php", httplib::Params{{"name", "OceanRiches"}, {"add", "0"}, {"isJackpot", "False"}});
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->body, "10000000");
  }  // an idle connection would hold the stop up until it times out

  kill(p.pid, SIGTERM);
  EXPECT_EQ(p.line(), "slots-server: stopped");
  EXPECT_EQ(p.exitCode(), 0);
}

TEST(ServerProgram, ABadCommandLineExitsWithItsReason) {
  Program p({"--board", "0"});
  const std::string first = p.line();
  EXPECT_NE(first.find("--board"), std::string::npos) << first;
  // A bad command line exits with 2, a store that can't be opened with 1.
  EXPECT_EQ(p.exitCode(), 2);
}

TEST(ServerProgram, AStoreThatCannotBeOpenedExitsWithItsReason) {
  Program p({"--listen", "127.0.0.1:0", "--store", "mysql://nowhere"});
  EXPECT_NE(p.line().find("mysql://nowhere"), std::string::npos);
  EXPECT_EQ(p.exitCode(), 1);
}

}  // namespace
