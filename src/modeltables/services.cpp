/*
 * Hands five of this library's routines down in two structures, after the Header Array services,
 * so that lower libraries can call upward without naming it.
 */
#include "modeltables/services.h"

#include "cmdfile/modelservices.h"
#include "files/headerarray/services.h"
#include "files/headerarray/textblock.h"
#include "modeltables/eqfileopen.h"
#include "modeltables/hdtransfer.h"
#include "modeltables/history.h"
#include "modeltables/records.h"

namespace novek {

void register_modeltables_services() {
  register_headerarray_services();
  set_direct_records(DirectRecords{KLGTRC, KLPTRC});
  set_model_table_services(ModelTableServices{CLNWHF, KMWHS, KLOPEQ});
}

}  // namespace novek
