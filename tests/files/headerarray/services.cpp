// Stand-ins for the direct-access record routines of the model tables
// above the Header Array library: one record of the unit's record length.
#include "files/headerarray/textblock.h"
#include "host/hostfile.h"
#include "support/services.h"

namespace {

void read_record(int32_t unit, int32_t recno, std::string& text, std::string& ERRMES) {
  int ios = novek::host::read_direct(unit, recno, text.data(), text.size());
  if (ios != 0) ERRMES = "E-Read error";
}
void write_record(int32_t unit, int32_t recno, const std::string& text, std::string& ERRMES) {
  int ios = novek::host::write_direct(unit, recno, text.data(), text.size());
  if (ios != 0) ERRMES = "E-WRITE ERROR";
}

void register_services() {
  novek::set_direct_records(novek::DirectRecords{read_record, write_record});
}

}  // namespace

NOVEK_TEST_SERVICES(register_services)
