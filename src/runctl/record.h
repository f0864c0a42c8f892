// The run-wide record of settings behind the getters and setters of
// runcontrol.h. Only the run-control routines, the line writers (LOG mode
// and unit, the LOG file cut short) and the warning counter (integer 4) use
// it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace novek::rc {

struct Record {
  std::array<char, 128> pos;      // positions 1..128 at [0..127]
  std::array<int32_t, 50> ints;   // integers 1..50 at [0..49]
  std::string dup_first_file;     // first file with duplicate headers, blank when none
  std::string delete_ok_name;     // delete-if-ok file name
  std::string delete_err_name;    // delete-if-error file name
  char env_state = 'n';           // installation-directory cache: 'n' not read, 'y' read
  std::string env_dir;
  int32_t env_len = 0;
  int32_t log_cut = 0;            // unit of the LOG file that could take no more lines, 0 for none
  Record();
};

Record& record();

// Position p (1..128) and integer n (1..50).
inline char& pos(int p) { return record().pos[static_cast<std::size_t>(p - 1)]; }
inline int32_t& num(int n) { return record().ints[static_cast<std::size_t>(n - 1)]; }

}  // namespace novek::rc
