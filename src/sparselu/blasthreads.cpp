#include "sparselu/blasthreads.h"

#include <cstdlib>
#include <string>

#include "host/environment.h"

extern "C" void openblas_set_num_threads(int);
// The library's own call (made before a fork) that ends its worker threads;
// they are started again only for a call given more than one thread. Weak:
// a library without it keeps them, idle.
extern "C" int blas_thread_shutdown_(void) __attribute__((weak));

namespace novek::sparse {

int32_t user_blas_threads() {
  for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"}) {
    // (read with atoi, as the library reads it)
    const int n = std::atoi(host::env_value(name).c_str());
    if (n > 0) return n;
  }
  return 0;
}

void use_default_blas_threads() {
  if (user_blas_threads() > 0) return;
  openblas_set_num_threads(1);
  // The workers the library started before the program began would
  // otherwise wait for work in a busy loop for a while, burning CPU time.
  if (blas_thread_shutdown_ != nullptr) blas_thread_shutdown_();
}

}  // namespace novek::sparse
