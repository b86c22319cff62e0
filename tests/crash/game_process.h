#pragma once

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crash_test {

// A program in a process of its own: its standard input a pipe this side writes, its standard
// output a pipe this side reads, its errors in a file. However the test leaves, the process
// goes with it: the destructor kills it, and should the test process die first, the kernel
// kills it (PR_SET_PDEATHSIG).
class GameProcess {
 public:
  // args[0] is the program's path.
  GameProcess(std::vector<std::string> args, const std::filesystem::path& errors);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0 || reaped_; }
  // Its standard output, to poll and read.
  int output() const { return stdout_; }
  // False once the program no longer reads.
  bool send(const std::string& text);
  // Reads what it printed into `text`; false at the end of its output (or an error).
  bool read(std::string& text);
  // Kills the program with SIGKILL unless it has ended, reaps it and gives its wait status.
  int kill();
  // Reaps a program that ended by itself and gives its wait status; nullopt while it runs.
  std::optional<int> ended();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  int stdin_ = -1;
  int stdout_ = -1;
};

// "exited with 1", "died of signal Killed".
std::string describeStatus(int status);

// Keeps a write to the pipe of a program that just died from killing the writer.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe();
  ~IgnoreSigpipe();
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace crash_test
