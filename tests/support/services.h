// The services a library provides to the libraries below it are registered
// by the program at start-up; a test program registers them the same way,
// once, before any test runs. NOVEK_TEST_SERVICES(f) in one source of a
// test program calls f() during start-up.
#pragma once

#define NOVEK_TEST_SERVICES(register_function)                                  \
  namespace {                                                                  \
  [[maybe_unused]] const bool novek_test_services = (register_function(), true); \
  }
