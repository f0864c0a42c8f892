// The bridge from the run-control routines to the file layer.
//
// Text lines, full names, rewinding and closing go to the host file layer.
// Line widths come from the unit manager; until it is linked in here, a
// width query finds no unit ("E - LUNIT does not exist"), so only the
// emergency writer reaches files.
#include "runctl/unitio.h"

#include <cerrno>
#include <cstdio>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek::unitio {

void unit_width(int32_t /*unit*/, int32_t& /*width*/, std::string& ERRMES) {
  ERRMES = "E - LUNIT does not exist";
  PERETM("WQUNIT", ERRMES);
}

int32_t write_line(int32_t unit, std::string_view line) { return host::write_line(unit, line); }

int32_t write_stdout(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF) {
    const int e = errno;
    return e != 0 ? e : EIO;
  }
  return 0;
}

bool full_name(int32_t unit, std::string& name) {
  name = host::unit_full_name(unit);
  return !name.empty();
}

// Minimal rewind and close with the uniform reports of failed positioning
// and closing; the file-positioning routines of the file layer replace them.
void rewind_unit(int32_t unit, std::string& ERRMES) {
  const int st = host::rewind_unit(unit);
  if (st == host::kIoOk) return;
  ERRMES = "E-Rewind error";
  PERETM("WQREW", ERRMES);
}

void close_unit(int32_t unit, std::string_view status, std::string& ERRMES) {
  const int st = host::close_unit(unit, trim_right(status) != "delete");
  if (st == host::kIoOk) return;
  ERRMES = "E-Close error";
  PERETM("CLFILE", ERRMES);
}

std::string iostat_message(int32_t iostat) {
  if (iostat == 0) return std::string();
  return host::io_message(iostat);
}

}  // namespace novek::unitio
