// Real arrays of up to seven dimensions on Header Array files and on
// direct-access work files: writing (PUT7RE, PUT7R, WR7RM), reading the data
// records and the set information (RD7RM, RD7RB1, RDHSE and its wrappers)
// and reading an array at its header (FGR7CE, FGTR7C, GRVDET, GRVDEB,
// GRVADE, GTRVAD).
//
// Arrays are passed with seven extents (1 for the dimensions an array
// lacks) and stored with the first index varying fastest. A section is
// given by its first indices S (1-based) and its sizes N within an array
// of declared extents D.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace novek {

using Ext7 = std::array<int32_t, 7>;

// The set information of an "RE" array: what PUT7RE writes after the
// second record and what the readers return. Texts are 12 characters (set,
// coefficient and element names) or 1 character (letters); the lists hold
// ddset entries (at least 7 where the full set information is read).
struct SetInfo {
  bool trailing_check = false;        // sizes beyond acdim must be at most 1
  int32_t acdim = 0;                  // number of arguments with set information, 0 to 7
  std::string coefficient_name = std::string(12, ' ');
  bool element_names = false;         // element names are carried
  int32_t ddset = 7;                  // capacity of the per-argument lists
  std::vector<std::string> set_names = std::vector<std::string>(7, std::string(12, ' '));
  // Per argument: "k" known element names, "e" one fixed element, "u" none.
  std::vector<std::string> letters = std::vector<std::string>(7, std::string(1, ' '));
  std::vector<int32_t> set_sizes = std::vector<int32_t>(7, 0);
  // Position (1-based) in the element-name store of the argument's first
  // element name ("k") or of its single element ("e"); 0 for "u".
  std::vector<int32_t> elad = std::vector<int32_t>(7, 0);
  // Read side: the first argument whose set has the same name (its own
  // number otherwise), 0 beyond acdim.
  std::vector<int32_t> first_same = std::vector<int32_t>(7, 0);
  int32_t name_arrays = 0;            // element-name arrays after the record
  int32_t neltrd = 0;                 // single-element names in the record
  std::vector<std::string> single_names = std::vector<std::string>(7, std::string(12, ' '));
  int32_t tpstel = 0;                 // store positions the set information takes
  int32_t arrays_read = 0;            // element-name arrays read
  std::vector<int32_t> array_sizes = std::vector<int32_t>(7, 0);

  // Sizes every list to n entries (blank texts, zero numbers).
  void resize_lists(int32_t n);
};

// The element-name store: mmel names (each at least 12 characters) and the
// name of its capacity for size reports.
struct ElementStore {
  std::vector<std::string> stel;
  int32_t mmel = 0;
  std::string mmel_name = "MMEL";
};

// ---- writing ---------------------------------------------------------------

// Writes the array section as a whole Header Array array: type "RE" with
// the set information when re is true, else "RL". mmrecl is the record
// capacity for reals (8000).
void PUT7RE(int32_t unit, const std::string& header, std::span<const float> array, const Ext7& d,
            const Ext7& s, const Ext7& n, bool re, const SetInfo& info, const ElementStore& store,
            const std::string& longname, int32_t mmrecl, bool echo, std::string& ERRMES);
void PUT7R(int32_t unit, const std::string& header, std::span<const float> array, const Ext7& d,
           const Ext7& s, const Ext7& n, const std::string& longname, int32_t mmrecl, bool echo,
           std::string& ERRMES);
// Only the data records: access "seq" (keyed records) or "dir" (one record
// per piece from record number first_record on).
void WR7RM(int32_t unit, const std::string& access, const std::string& key, int32_t first_record,
           const Ext7& d, std::span<const float> array, const Ext7& s, const Ext7& n, int32_t mmrecl,
           std::string& ERRMES);

// ---- reading the data records and the set information ----------------------

// Reads the data records into the section starting at s of the array of
// extents d; n returns the sizes found.
void RD7RM(int32_t unit, const std::string& access, const std::string& key, int32_t first_record,
           const Ext7& d, std::span<float> array, const Ext7& s, Ext7& n, std::string& ERRMES);
// Reads the data records of a sequential file into buffer positions start..
// (1-based) of a buffer of dim values.
void RD7RB1(int32_t unit, const std::string& key, int32_t dim, std::span<float> buffer, int32_t start,
            Ext7& n, std::string& ERRMES);
// The set-information reader: mode "t" / "T" the record (skimmed / whole),
// "b" / "B" the element-name arrays (skipped / read into the store).
// expected: the array's seven sizes from its second record.
void RDHSE(int32_t unit, const Ext7& expected, const std::string& mode, SetInfo& info, ElementStore& store,
           std::string& ERRMES);
void RDHSET(int32_t unit, const Ext7& expected, bool want, SetInfo& info, std::string& ERRMES);
void RDHSEB(int32_t unit, const Ext7& expected, bool want, SetInfo& info, ElementStore& store,
            std::string& ERRMES);
void RDHASE(int32_t unit, const Ext7& expected, bool want, SetInfo& info, ElementStore& store,
            std::string& ERRMES);

// ---- reading an array at its header ------------------------------------------

// The work array that FGR7CE uses when the sizes only match (extents of 1
// dropped) but are not equal extent by extent.
struct WorkArray {
  std::span<float> work;
  int32_t dwork = 0;   // its length
  int32_t start = 1;   // first position used (1-based)
};

// Reads a "2R", "RL" or "RE" array into the section at s of the array of
// extents d; e: the sizes expected. With want the set information of an
// "RE" array is returned in info and store, else passed over.
void FGR7CE(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, bool want, SetInfo& info, ElementStore& store,
            WorkArray work, std::string& ERRMES);
void FGTR7C(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, WorkArray work, std::string& ERRMES);

// What GRVDET found and GRVDEB needs: the type and storage of the array.
struct ArrayHead {
  std::string dtype = "  ";
  std::string stmeth = "    ";
};

// Finds the array, reads its second record and its set-information record.
void GRVDET(int32_t unit, const std::string& header, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool want, SetInfo& info, ArrayHead& head, std::string& ERRMES);
// Reads the element names and the values into buffer positions start.. of
// a buffer of dim values (dim_name names it in size reports).
void GRVDEB(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, const Ext7& sizes, int32_t nsizes, bool want,
            SetInfo& info, ElementStore& store, bool echo, const ArrayHead& head, std::string& ERRMES);
void GRVADE(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool want, SetInfo& info, ElementStore& store, bool echo, std::string& ERRMES);
void GTRVAD(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool echo, std::string& ERRMES);

}  // namespace novek
