// Start-up's stamp: says "spawned at=<nanoseconds of the monotonic clock>" on its standard
// output and becomes the program QV_BENCH_PROGRAM names (same process, same arguments). The
// start-up benchmark starts the program and its baseline through it, so that both are
// timed from the moment their own program begins to load, whoever spawned them.

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int, char** argv) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* program = std::getenv("QV_BENCH_PROGRAM");
  if (!program) return 127;
  std::printf("spawned at=%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  argv[0] = const_cast<char*>(program);
  execv(program, argv);
  std::perror(program);
  return 127;
}
