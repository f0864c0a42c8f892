/* Preloaded into a run of novek by the BLAS thread tests: when the run
 * ends, writes to the file named by NOVEK_BLAS_PROBE the thread count the
 * BLAS library started with (its own reading of the environment), the count
 * in force at the end and the number of threads the process has then. It
 * depends on the library, so the library is set up before it starts. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

int openblas_get_num_threads(void);

static int started = -1;

static int threads_of_process(void) {
  DIR* d = opendir("/proc/self/task");
  if (d == NULL) return -1;
  int n = 0;
  for (struct dirent* e = readdir(d); e != NULL; e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

__attribute__((constructor)) static void at_start(void) { started = openblas_get_num_threads(); }

__attribute__((destructor)) static void at_end(void) {
  const char* path = getenv("NOVEK_BLAS_PROBE");
  if (path == NULL || *path == '\0') return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%d %d %d\n", started, openblas_get_num_threads(), threads_of_process());
  fclose(f);
}
