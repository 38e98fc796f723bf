#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testshell {

struct Result {
  int status;
  std::string out;
};

// Runs a shell command line; what it prints (as the line redirects it) is the output.
inline Result RunCommand(const std::string& cmd) {
  Result r{0, ""};
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace testshell
