// The closure start saves the closure and settles the pivot threshold
// through two routines of the linear-system library, which sits above this
// one: it registers them here at start-up (tests register doubles). A call
// before registration is an internal error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/stores.h"

namespace novek {

// Arguments of the save step: whether to save an Environment file, an LU
// file, both or neither, and writing the closure records.
struct SaveClosureArgs {
  int32_t& LUINUS;  // an LU file is in use
  int32_t DOSIM;
  int32_t& SAVEUN;  // unit for the saved file
  const std::string& MODEL;
  int32_t VERSION;
  const std::string& IDENT;
  int32_t NVAR;
  const std::vector<std::string>& VARNAM;
  const std::vector<int32_t>& VARSIZ;
  const std::vector<int32_t>& EXPTR;
  const std::vector<int32_t>& ENDPTR;
  int32_t MMLIST;
  int32_t TEXLST;
  const std::vector<int32_t>& EXLST;
  int32_t TNDLST;
  const std::vector<int32_t>& ENDLST;
  int32_t& FILEOPEN;  // out: an LU file was left open for the step solver
  Wqcm& CM;
};

struct LuHooks {
  void (*PDESV)(SaveClosureArgs& A, std::string& ERRMES) = nullptr;
  // PDUSP(LU-in-use flag, closure-file unit, U out, store, ERRMES).
  void (*PDUSP)(int32_t LUINUS, int32_t CLUNIT, float& U, Wqcm& CM, std::string& ERRMES) = nullptr;
};

// Registers the routines (a null pointer leaves that routine unregistered).
void register_lu_hooks(const LuHooks& hooks);
const LuHooks& lu_hooks();

// Calls through the registered routines; unregistered: internal error.
void call_PDESV(SaveClosureArgs& A, std::string& ERRMES);
void call_PDUSP(int32_t LUINUS, int32_t CLUNIT, float& U, Wqcm& CM, std::string& ERRMES);

}  // namespace novek
