// Model information of Equations, Solution, Environment and BCV files:
// arrays stored as a key record (the four characters of the key) followed
// at once by one or more 1-D arrays of keyed data records. Text lengths:
// variable names 15, equation names 20, set names 12, labels 80, element
// names 12, letters 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace novek {

// Record sizes (the MMRECL values for integers, reals and characters).
struct RecordSizes {
  int32_t ints = 8000;
  int32_t reals = 8000;
  int32_t chars = 30000;
};

// MODL, VARS, NROW, NONZ, RPOS, CPTR.
void WREQ4(int32_t unit, const std::string& model, int32_t version, const std::string& ident, int32_t var_capacity,
           int32_t nvar, const std::vector<std::string>& var_names, std::span<const int32_t> ncomp, int32_t nrows,
           int32_t nz_capacity, int32_t nnz, std::span<const float> values, std::span<const int32_t> row_numbers,
           int32_t cp_capacity, int32_t ncptr, std::span<const int32_t> cptr, const RecordSizes& sizes,
           std::string& ERRMES);
// VARS: names and numbers of components.
void WRVARS(int32_t unit, int32_t capacity, int32_t nvar, const std::vector<std::string>& names,
            std::span<const int32_t> ncomp, int32_t mmrli, int32_t mmrlch, const std::string& prefix,
            std::string& ERRMES);
// EQNM, EQSZ, EQNA, EQAR, EQLB.
void WREQI(int32_t unit, int32_t neq, const std::vector<std::string>& names, std::span<const int32_t> eq_sizes,
           std::span<const int32_t> nargs, int32_t arg_capacity, std::span<const int32_t> args,
           const std::vector<std::string>& labels, int32_t mmrli, int32_t mmrlch, std::string& ERRMES);
// STNM, STSZ, STLB.
void WRSTS(int32_t unit, int32_t capacity, int32_t nsets, const std::vector<std::string>& names,
           std::span<const int32_t> set_sizes, const std::vector<std::string>& labels, int32_t mmrli,
           int32_t mmrlch, std::string& ERRMES);
// ELST and the element arrays E001.. of the sets with letter "k"; the names
// of each such set start where the previous such set's space (its size
// upper bound) ends in the store.
void WRSTEL(int32_t unit, int32_t capacity, int32_t nsets, std::span<const int32_t> set_sizes,
            std::span<const int32_t> size_ub, const std::vector<std::string>& letters, int32_t store_capacity,
            const std::vector<std::string>& store, int32_t mmrlch, std::string& ERRMES);
// The four per-subset arrays of SSI1.
struct SubsetArrays {
  std::span<const int32_t> little;  // SSLTSN
  std::span<const int32_t> big;     // SSBGSN
  std::span<const int32_t> ios;     // SSIOS
  std::span<const int32_t> start;   // SSMPST
};
// STTP, SSI1, SSMP.
void WRSSMP(int32_t unit, int32_t sub_capacity, int32_t nsub, const SubsetArrays& subsets, int32_t set_capacity,
            int32_t nsets, const std::vector<std::string>& set_types, int32_t map_capacity, int32_t map_length,
            std::span<const int32_t> maps, int32_t mmrli, int32_t mmrlch, std::string& ERRMES);
// VCNA, VCAR, VCLB.
void WRVCAL(int32_t unit, int32_t n, std::span<const int32_t> nargs, int32_t arg_capacity,
            std::span<const int32_t> args, const std::vector<std::string>& labels, int32_t mmrli, int32_t mmrlch,
            std::string& ERRMES);
// VCST and VCTP: one letter per variable or coefficient.
void WRVCST(int32_t unit, int32_t n, const std::vector<std::string>& letters, std::string& ERRMES);
void WRVCTP(int32_t unit, int32_t n, const std::vector<std::string>& letters, std::string& ERRMES);
// LV61, LVOK, LINS, LEVB, LEVA.
void WRLSL4(int32_t unit, int32_t nvar, const std::vector<std::string>& available, int32_t lins_capacity,
            int32_t lins_length, std::span<const float> lins, int32_t lev_capacity, int32_t nlev,
            std::span<const float> before, std::span<const float> after, std::string& ERRMES);

// Reads the identification record (model name of 8 and identifier of 60
// characters).
void RMODEL(int32_t unit, std::string& model, int32_t& version, std::string& ident, std::string& ERRMES);
// Prints the identification on the unit (0: the terminal and LOG file).
void TMODEL(int32_t unit, const std::string& model, int32_t version, const std::string& ident,
            std::string& ERRMES);
// Reads VARS and checks the largest variable against max_length.
void RDVARS(int32_t unit, int32_t capacity, const std::string& capacity_name, int32_t max_length,
            const std::string& max_length_name, int32_t& nvar, std::vector<std::string>& names,
            std::span<int32_t> ncomp, const std::string& prefix, std::string& ERRMES);
// Sizes of an Equations file's model information.
struct EquationsSizes {
  int32_t nvar = 0, nrows = 0, nnz = 0, ncptr = 0;
  int32_t have_sets = 0, nsets = 0;
  int32_t have_elements = 0;
  int32_t have_var_info = 0;
  int32_t have_subsets = 0, nsubsets = 0, map_length = 0;
};
void RDNEQ(int32_t unit, EquationsSizes& sizes, std::string& ERRMES);
// Reads ELST and the element arrays into the store. layout "s", "a" or "u".
void RDSTE2(int32_t unit, int32_t set_capacity, const std::string& set_capacity_name, int32_t nsets,
            std::span<const int32_t> set_sizes, std::span<const int32_t> size_ub, const std::string& layout,
            std::span<int32_t> starts, int32_t& done, std::vector<std::string>& letters, int32_t store_capacity,
            const std::string& store_name, std::vector<std::string>& store, std::string& ERRMES);
// Reads the first data record of the next array (its number of values) and
// skips the rest of the array.
void RHMD1(int32_t unit, int32_t keyed, int32_t& n, std::string& ERRMES);
void RHMD1H(int32_t unit, const std::string& key, int32_t& n, std::string& ERRMES);
// The "#NCVARIABLES" block of the Set/Variable Information file.
void VNCSVI(const std::string& action, int32_t unit, int32_t capacity, int32_t nvar,
            const std::vector<std::string>& names, std::span<const int32_t> nargs,
            const std::vector<std::string>& labels, std::span<const int32_t> ncomp,
            const std::vector<std::string>& status, int32_t arg_capacity, std::span<const int32_t> args,
            std::string& ERRMES);

}  // namespace novek
