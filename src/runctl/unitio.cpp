// The bridge from the run-control routines to the file layer.
//
// Line widths come from the unit manager, rewinding and closing from the
// file-positioning routines, text lines and full names from the host file
// layer.
#include "runctl/unitio.h"

#include <cerrno>
#include <cstdio>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/fileservices.h"
#include "runctl/text.h"

namespace novek::unitio {

void unit_width(int32_t unit, int32_t& width, std::string& ERRMES) {
  int32_t w = unit;
  file_services().WQUNIT("width", w, ERRMES);
  if (!is_error(ERRMES)) width = w;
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

void rewind_unit(int32_t unit, std::string& ERRMES) { file_services().WQREW(unit, ERRMES); }

void close_unit(int32_t unit, std::string_view status, std::string& ERRMES) { file_services().CLFILE(unit, status, ERRMES); }

std::string iostat_message(int32_t iostat) {
  if (iostat == 0) return std::string();
  return host::io_message(iostat);
}

bool system_status(int32_t iostat) {
  // The file layer's own statuses are the end of a file and the codes from
  // kIoRecordTooShort up; below them stand the system's errno values.
  return iostat > 0 && iostat < host::kIoRecordTooShort;
}

}  // namespace novek::unitio
