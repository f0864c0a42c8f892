/* Preloaded into a run of novek by the floating-point mode tests: writes to
 * the file named by NOVEK_FP_PROBE the thread's MXCSR as the program was
 * loaded (before main) and as it exits, in hexadecimal. */
#include <stdio.h>
#include <stdlib.h>
#include <xmmintrin.h>

static unsigned at_load;

__attribute__((constructor)) static void probe_start(void) { at_load = _mm_getcsr(); }

__attribute__((destructor)) static void probe_end(void) {
  const char* path = getenv("NOVEK_FP_PROBE");
  if (path == NULL || *path == '\0') return;
  FILE* f = fopen(path, "w");
  if (f == NULL) return;
  fprintf(f, "%x %x\n", at_load, _mm_getcsr());
  fclose(f);
}
