// What each field of the two Auxiliary files is to this program, written
// down once. The start-up compares every field the list holds (and every
// field it does not name) with this program's own translation; the
// comments say why a field has its class.
#include "driver/fieldclasses.h"

#include <cstdint>
#include <optional>

#include "modeltables/fields.h"

namespace novek::driver {

namespace {

using C = FieldClass;

// ---- several values, one meaning ----
// (Headers of arrays looked for by them and the model's names looked up
// by them are the same in any letter case: same_header, same_model_name.)

// A one-letter field: its one byte, when it is a letter this program reads
// (a printable character, the blank among them).
std::optional<char> letter_of(std::string_view F) {
  if (F.size() != 1 || !flag_letter(F[0])) return std::nullopt;
  return F[0];
}

// An integer field (of a record or an entry of an integer table): its four
// bytes, low byte first.
std::optional<int32_t> integer_of(std::string_view F) {
  if (F.size() != 4) return std::nullopt;
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(F[static_cast<size_t>(k)]);
  return static_cast<int32_t>(v);
}

// A code of two letters: two printable characters.
bool code_of_two(std::string_view F) {
  return F.size() == 2 && kPrintable.find(F[0]) != std::string_view::npos &&
         kPrintable.find(F[1]) != std::string_view::npos;
}

// Only "y" counts: every other letter means "no".
bool same_yes_letter(std::string_view FOUND, std::string_view TRANSLATED) {
  const auto f = letter_of(FOUND), t = letter_of(TRANSLATED);
  return f && t && (*f == 'y') == (*t == 'y');
}

// "a" (the name comes from the run) or any other letter (the name the
// model fixed).
bool same_a_letter(std::string_view FOUND, std::string_view TRANSLATED) {
  const auto f = letter_of(FOUND), t = letter_of(TRANSLATED);
  return f && t && (*f == 'a') == (*t == 'a');
}

// The origin of an array's data: "n" set by a formula(initial), "f" read
// from a file, any other letter neither.
bool same_origin_letter(std::string_view FOUND, std::string_view TRANSLATED) {
  const auto f = letter_of(FOUND), t = letter_of(TRANSLATED);
  auto origin = [](char c) { return c == 'n' || c == 'f' ? c : '?'; };
  return f && t && origin(*f) == origin(*t);
}

// Zero or not: only whether the value is 0 is read.
bool same_zero_or_not(std::string_view FOUND, std::string_view TRANSLATED) {
  const auto f = integer_of(FOUND), t = integer_of(TRANSLATED);
  return f && t && (*f == 0) == (*t == 0);
}

// A statement's kind: the kinds the statement flags act on ("st", "ss",
// "rd", "fm", "wr", "ds", "zd") each mean themselves; every other kind of
// two printable characters is one the flags leave alone.
bool same_statement_kind(std::string_view FOUND, std::string_view TRANSLATED) {
  if (FOUND == TRANSLATED) return true;
  auto acted = [](std::string_view k) {
    for (const char* a : {"st", "ss", "rd", "fm", "wr", "ds", "zd"})
      if (k == a) return true;
    return false;
  };
  return code_of_two(FOUND) && code_of_two(TRANSLATED) && !acted(FOUND) && !acted(TRANSLATED);
}

// The kind of an interpreted submatrix: "cf" the values of a coefficient,
// any other code a constant.
bool same_submatrix_kind(std::string_view FOUND, std::string_view TRANSLATED) {
  return code_of_two(FOUND) && code_of_two(TRANSLATED) && (FOUND == "cf") == (TRANSLATED == "cf");
}

// ---- the list ----

constexpr FieldRule kRules[] = {
    // ==== The Table file ====
    // The creation text: held by the check of the creation texts, which
    // takes it in any letter case.
    {"axt", "DTXT", "", C::stamp, nullptr, "the creation time and date of the Auxiliary files"},
    // Only "y" (the tables of this program's build) lets a run go on.
    {"axt", "90CD", "", C::held, nullptr, "the build the tables were made for"},

    // -- statements --
    // The kinds the statement flags act on choose what a step carries out
    // (and where the closure and shocks stand among the statements); every
    // other kind is one they leave alone.
    {"axt", "IGTP", "", C::held, same_statement_kind, "the kind of each statement"},
    // The coefficient lists: which coefficients each statement computes,
    // reads, writes or needs, by which a step chooses its statements.
    {"axt", "NCSR", "", C::held, nullptr, "the length of each statement's coefficient list"},
    {"axt", "CSRI", "", C::held, nullptr, "the coefficients each statement computes, reads, writes or uses"},

    // -- coefficients --
    // Names: the extra statements of the Command file refer to coefficients
    // by them, and the outputs' arrays carry them.
    {"axt", "CSNM", "", C::held, nullptr, "the names of the coefficients"},
    {"axt", "CNIN", "", C::held, nullptr, "the number of arguments of each coefficient"},
    {"axt", "CSTN", "", C::held, nullptr, "the set of each argument of each coefficient"},
    // "y" keeps a coefficient on the work file, "n" in memory; any other
    // letter stops the run.
    {"axt", "CSOW", "", C::held, nullptr, "where each coefficient's values are kept"},
    {"axt", "CSTP", "", C::held, nullptr, "the type of each coefficient (real or integer)"},
    // Only whether it is 0 (no place in the value stores) is read; the
    // storage layout gives the places.
    {"axt", "CSPS", "", C::held, same_zero_or_not, "whether each coefficient has a place in the value stores"},
    // The extra statements warn of or refuse coefficients given values in
    // part or not at all.
    {"axt", "CSAS", "", C::held, nullptr, "how much of each coefficient the model gives values"},
    // Only "y" marks a coefficient required at every step (and carried by
    // the BCV file).
    {"axt", "CSNU", "", C::held, same_yes_letter, "the coefficients required at every step"},
    // Both at least 1: computed at the first step only; the extra
    // statements read them as a mapping's sets.
    {"axt", "CSMD", "", C::held, nullptr, "when each coefficient is computed (with CSMC)"},
    {"axt", "CSMC", "", C::held, nullptr, "when each coefficient is computed (with CSMD)"},
    // The extra statements read only whether it is 0 (a parameter).
    {"axt", "CSDI", "", C::held, same_zero_or_not, "whether each coefficient is a parameter"},
    // Labels: texts of the outputs (long names, headings), tabs and all.
    {"axt", "CSLB", "", C::text, nullptr, "the labels of the coefficients"},
    // The first step computes every coefficient marked here for its range
    // tests; the All Coefficient Values file reads "n" as "not required",
    // the flags "y" as "required", so no two letters mean the same.
    {"axt", "CSRC", "", C::held, nullptr, "the coefficients the first step's range tests need"},
    // Only whether it is 0 is read: the storage layout numbers the places
    // of the coefficients carried on the Data Work file.
    {"axt", "DWKP", "", C::held, same_zero_or_not, "the coefficients carried on the Data Work file"},

    // -- sets --
    // Names: the Command file's statements refer to sets by them, and the
    // outputs' arrays carry them.
    {"axt", "STNM", "", C::held, nullptr, "the names of the sets"},
    // The bounds follow the sizes of the data's sets; the SET statements
    // hold them against their records.
    {"axt", "SZUB", "", C::sized, nullptr, "the size bounds of the sets"},
    // Every set's place among the element names is given at start-up
    // (listed sets) or by its SET statement; the table's value is never
    // read.
    {"axt", "ELAD", "", C::unused, nullptr, "the place of each set's element names"},
    {"axt", "STLB", "", C::text, nullptr, "the labels of the sets"},
    // The header and file of each set's element names, looked for by the
    // header.
    {"axt", "STEH", "", C::held, same_header, "the header of each set's element names"},
    {"axt", "STEF", "", C::held, nullptr, "the logical file of each set's element names"},
    {"axt", "ELST", "", C::held, nullptr, "where each set's element names come from"},
    {"axt", "STTP", "", C::held, nullptr, "the kind of each set (ordinary or intertemporal)"},
    {"axt", "STIS", "", C::held, nullptr, "the coefficient added to each intertemporal set's start"},
    {"axt", "STIE", "", C::held, nullptr, "the coefficient added to each intertemporal set's end"},
    {"axt", "STSI", "", C::held, nullptr, "the start of each intertemporal set"},
    {"axt", "STEI", "", C::held, nullptr, "the end of each intertemporal set"},
    {"axt", "STTM", "", C::held, nullptr, "the stem of each intertemporal set's element names"},

    // -- subsets --
    {"axt", "SSLS", "", C::held, nullptr, "the set of each subset"},
    {"axt", "SSBS", "", C::held, nullptr, "the superset of each subset"},
    {"axt", "SSEF", "", C::held, nullptr, "the logical file of each subset's map"},
    {"axt", "SSEH", "", C::held, same_header, "the header of each subset's map"},
    // A start already given keeps a subset's map where it is said to be.
    {"axt", "SSMS", "", C::held, nullptr, "the start of each subset's map"},

    // -- logical files --
    // "y" is a file in use; every other letter one every routine skips.
    {"axt", "FLSM", "", C::held, same_yes_letter, "whether each logical file is in use"},
    {"axt", "FLTP", "", C::held, nullptr, "the kind of each logical file (old, new, ...)"},
    // "a": the actual name comes from the Command file; any other letter:
    // the model's own (FLAN). Which file a run writes.
    {"axt", "FLST", "", C::held, same_a_letter, "where each logical file's actual name comes from"},
    {"axt", "FLFM", "", C::held, nullptr, "the form of each logical file"},
    // The Command file's "file" statements name logical files by these.
    {"axt", "FLLN", "", C::held, nullptr, "the logical names of the files"},
    // The name a file gets where its name is the model's own.
    {"axt", "FLAN", "", C::held, nullptr, "the actual names the model fixes"},
    // The extra statements write text files in this order and with this
    // separator.
    {"axt", "FLTO", "", C::held, nullptr, "the text order of each logical file"},
    {"axt", "FLSP", "", C::held, nullptr, "the spreadsheet separator of each logical file"},
    // Values per line, made the line length of text files.
    {"axt", "FLDR", "", C::held, nullptr, "the values per line of each logical file"},
    // Only "y" makes a file updated.
    {"axt", "FLUS", "", C::held, same_yes_letter, "whether each logical file is updated"},

    // -- READs, WRITEs, TRANSFERs --
    {"axt", "RDDR", "", C::held, nullptr, "the values per line of each READ in spreadsheet order"},
    {"axt", "RDFN", "", C::held, nullptr, "the logical file of each READ"},
    {"axt", "RDAG", "", C::held, nullptr, "the part of its coefficient each READ reads"},
    // Only READs marked "y" lend their long names to later WRITEs.
    {"axt", "RDIN", "", C::held, same_yes_letter, "whether each READ is of initial data"},
    // An array is looked for by its header in any letter case.
    {"axt", "RDHD", "", C::held, same_header, "the header each READ reads"},
    {"axt", "WRFN", "", C::held, nullptr, "the logical file of each WRITE"},
    // Read only to be compared, in any letter case, with the headers a
    // transfer copies.
    {"axt", "WRHD", "", C::held, same_header, "the header each WRITE writes"},
    {"axt", "TRF1", "", C::held, nullptr, "the file each TRANSFER copies from"},
    {"axt", "TRF2", "", C::held, nullptr, "the file each TRANSFER copies to"},
    {"axt", "TRHD", "", C::held, same_header, "the header each TRANSFER copies"},
    // The storage layout rewrites the extents with the sizes of the sets.
    {"axt", "CSDM", "", C::sized, nullptr, "the extents of each coefficient's arguments"},
    // Handed to the storage layout, which does not read it.
    {"axt", "UCWS", "", C::unused, nullptr, "which coefficients have update values"},
    // How many coefficients the All Coefficient Values file covers, a
    // choice of the translation: read with its meaning.
    {"axt", "NUCS", "", C::option, nullptr, "the count of the coefficients the SLC file covers"},

    // -- variables --
    // The Command file's closure, shocks and extra statements name
    // variables by these.
    {"axt", "VCNM", "", C::held, nullptr, "the names of the variables"},
    // "c" in the system, "b" backsolved, other letters out of it; the
    // letters are also written unchanged to the outputs.
    {"axt", "VCST", "", C::held, nullptr, "the status of each variable (in the system, backsolved, ...)"},
    {"axt", "VNIN", "", C::held, nullptr, "the number of arguments of each variable"},
    {"axt", "VSTN", "", C::held, nullptr, "the set of each argument of each variable"},
    {"axt", "VCPG", "", C::held, nullptr, "whether each variable has components"},
    {"axt", "VCLB", "", C::text, nullptr, "the labels of the variables"},
    {"axt", "NCSV", "", C::held, nullptr, "the number of coefficients each variable's submatrices use"},
    {"axt", "CSMV", "", C::held, nullptr, "the coefficients each variable's submatrices use"},
    // The levels results come from these coefficients.
    {"axt", "VCLV", "", C::held, nullptr, "the coefficient holding each variable's levels"},
    {"axt", "VCLC", "", C::held, nullptr, "the constant levels value of each variable"},
    {"axt", "CVTP", "", C::held, nullptr, "the type of each variable of the system"},
    // Written unchanged to the Solution file.
    {"axt", "BVTP", "", C::held, nullptr, "the type of each variable of the Solution file"},

    // -- equations --
    // Read only as the names the Equations file and the messages show.
    {"axt", "EQNM", "", C::text, nullptr, "the names of the equations"},
    {"axt", "EQLB", "", C::text, nullptr, "the labels of the equations"},
    {"axt", "EQST", "", C::held, nullptr, "the status of each equation (in the system or backsolved)"},
    {"axt", "ENIN", "", C::held, nullptr, "the number of arguments of each equation"},
    {"axt", "ESTN", "", C::held, nullptr, "the set of each argument of each equation"},
    {"axt", "EQPG", "", C::held, nullptr, "whether each equation has components"},
    {"axt", "VCDM", "", C::sized, nullptr, "the extents of each variable's arguments"},
    {"axt", "VCWS", "", C::unused, nullptr, "which variables get space in the variable work store"},

    // ==== The Statement file ====
    // Every record begins with four characters ("key") that no reader
    // reads, the head's keys among them; only a marker's key is read, to
    // find its section.

    // -- the head --
    {"axs", "head V1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head V1", "version", C::held, nullptr, "the version of the Auxiliary files"},
    {"axs", "head B1", "key", C::unused, nullptr, "the record's key"},
    // The size of the subset-map store: it follows the data's set sizes.
    {"axs", "head B1", "b1", C::sized, nullptr, "the number of subset-map entries"},
    // Given to the extra-statement parser, which takes no such count: no
    // routine reads it.
    {"axs", "head B1", "b2", C::unused, nullptr, "a count for the extra-statement parser"},
    {"axs", "head B1", "b3", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b4", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b5", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b6", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b7", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b8", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b9", C::held, nullptr, "the number of condensed variables"},
    {"axs", "head B1", "b10", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b11", C::held, nullptr, "the number of variables of the Solution file"},
    {"axs", "head B1", "b12", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b13", C::unused, nullptr, "an unused value"},
    {"axs", "head B1", "b14", C::unused, nullptr, "an unused value"},
    // B2 and E1: nothing reads any of their values.
    {"axs", "head B2", "", C::unused, nullptr, "an unused value"},
    {"axs", "head B3", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head B3", "d1", C::held, nullptr, "the number of the model's statements"},
    {"axs", "head B3", "d2", C::held, nullptr, "the length of the statements' coefficient lists"},
    {"axs", "head B3", "d3", C::held, nullptr, "the length of the variables' coefficient lists"},
    {"axs", "head E1", "", C::unused, nullptr, "an unused value"},
    // The capabilities: what the program carries out.
    {"axs", "head F1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head F1", "f1", C::held, nullptr, "whether the program carries out its DISPLAYs"},
    {"axs", "head F1", "f2", C::held, nullptr, "whether the program computes its linearised equations"},
    {"axs", "head F1", "f3", C::held, nullptr, "whether the program updates its data between steps"},
    {"axs", "head F1", "f4", C::held, nullptr, "whether the program can create an Equations file"},
    {"axs", "head F1", "f5", C::held, nullptr, "whether the program carries out multi-step simulations"},
    // Handed to the solution-method settings, which do not read it.
    {"axs", "head F1", "f6", C::unused, nullptr, "an unused flag"},
    {"axs", "head F1", "f7", C::held, nullptr, "whether the program keeps its coefficients on a work file"},
    {"axs", "head F1", "f8", C::held, nullptr, "whether the program carries out its WRITEs"},
    {"axs", "head F1", "f9", C::held, nullptr, "whether the program has the low-memory option SCS"},
    {"axs", "head F1", "f10", C::held, nullptr, "whether the program reads data from the terminal"},
    {"axs", "head F1", "f11", C::held, nullptr, "whether the program has intermediate files of extra data"},
    {"axs", "head F1", "f12", C::held, nullptr, "whether the program sets data by formulas whose updates are saved"},
    {"axs", "head F1", "f13", C::held, nullptr, "whether the program has the low-memory option UCS"},
    {"axs", "head F1", "f14", C::unused, nullptr, "an unused flag"},
    {"axs", "head F1", "f15", C::unused, nullptr, "an unused flag"},
    {"axs", "head F1", "f16", C::held, nullptr, "whether the program checks its assertions"},
    // Whether the Command file's extra statements are carried out or
    // refused: a choice of the translation, read with its meaning.
    {"axs", "head F1", "f17", C::option, nullptr, "whether the program carries out extra statements"},
    // The counts of the model: they size the Table file's tables.
    {"axs", "head F2", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head F2", "g1", C::held, nullptr, "the number of coefficients"},
    {"axs", "head F2", "g2", C::held, nullptr, "the number of variables"},
    {"axs", "head F2", "g3", C::held, nullptr, "the number of equations"},
    {"axs", "head F2", "g4", C::held, nullptr, "the number of logical files"},
    {"axs", "head F2", "g5", C::held, nullptr, "the number of sets"},
    {"axs", "head F2", "g6", C::held, nullptr, "the number of subsets"},
    {"axs", "head F2", "g7", C::held, nullptr, "the number of READs"},
    {"axs", "head F2", "g8", C::held, nullptr, "the number of WRITEs"},
    {"axs", "head F2", "g9", C::held, nullptr, "the number of DISPLAYs"},
    {"axs", "head F2", "g10", C::held, nullptr, "the length of the variables' argument-set list"},
    {"axs", "head F2", "g11", C::held, nullptr, "the length of the equations' argument-set list"},
    {"axs", "head F2", "g12", C::held, nullptr, "the length of the coefficients' argument-set list"},
    {"axs", "head F2", "g13", C::held, nullptr, "the number of assertions"},
    {"axs", "head F2", "g14", C::held, nullptr, "the number of TRANSFERs"},
    {"axs", "head F3", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head F3", "h1", C::held, nullptr, "the count of equations of the Equations file"},
    {"axs", "head F3", "h2", C::held, nullptr, "the number of DISPLAY actions"},
    {"axs", "head F3", "h3", C::held, nullptr, "the number of WRITE actions"},
    {"axs", "head F3", "h4", C::held, nullptr, "the number of equations before condensation"},
    {"axs", "head F3", "h5", C::unused, nullptr, "an unused value"},
    // A title nothing reads (it names the example's sizes).
    {"axs", "head F4", "", C::unused, nullptr, "the title"},
    // The creation text, held by the check of the creation texts.
    {"axs", "head F5", "key", C::unused, nullptr, "the record's key"},
    {"axs", "head F5", "F5", C::stamp, nullptr, "the creation time and date of the Auxiliary files"},

    // -- markers --
    // The sections are found by their keys; a statement's marker names the
    // kind of its records.
    {"axs", "marker", "key", C::held, nullptr, "the marker of a section"},
    {"axs", "statement marker", "key", C::unused, nullptr, "the record's key"},
    {"axs", "statement marker", "code", C::held, nullptr, "the kind of the statement's records"},
    {"axs", "BUPD statement marker", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUPD statement marker", "code", C::held, nullptr, "the kind of the update's records"},
    {"axs", "BUDX statement marker", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX statement marker", "code", C::held, nullptr, "the kind of the update's records"},

    // -- READ, WRITE and DISPLAY of the data phase --
    {"axs", "rd 1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "rd 1", "IGTYPE", C::held, nullptr, "the kind of the statement"},
    {"axs", "rd 1", "IGNO", C::held, nullptr, "the number of the statement"},
    {"axs", "rd", "key", C::unused, nullptr, "the record's key"},
    {"axs", "rd", "ACTP", C::held, nullptr, "how the statement's arguments run"},
    {"axs", "rd", "CSNO", C::held, nullptr, "the coefficient read"},
    {"axs", "rd", "NARG", C::held, nullptr, "the number of arguments"},
    {"axs", "rd", "ARGSET", C::held, nullptr, "the set of an argument"},
    {"axs", "rd", "FLNO", C::held, nullptr, "the logical file read"},
    {"axs", "rd", "NWFLNO", C::held, nullptr, "the logical file of the updated values"},
    {"axs", "rd", "FLFORM", C::held, nullptr, "the form of the file read"},
    // The array read is looked for by its header in any letter case.
    {"axs", "rd", "HEADER", C::held, same_header, "the header read"},
    {"axs", "rd", "NWHEAD", C::held, same_header, "the header of the updated values"},
    {"axs", "rd", "LNLEN", C::held, nullptr, "the length of the long name"},
    {"axs", "rd", "CSTP", C::held, nullptr, "the type of the coefficient"},
    {"axs", "rd", "CSOW", C::held, same_zero_or_not, "whether the coefficient is kept on the work file"},
    // The value positions: the engine puts 1 in their place.
    {"axs", "rd", "CSWKST", C::unused, nullptr, "the value position"},
    // The check of what is read holds it, in any letter case, against the
    // name stored with the array read.
    {"axs", "rd", "CNAME", C::held, same_model_name, "the name of the coefficient"},
    {"axs", "rd", "UPDMOD", C::held, same_zero_or_not, "whether the statement is a WRITE of updated values"},
    // Only "y" reads the initial data.
    {"axs", "rd", "INITLT", C::held, same_yes_letter, "whether the READ is of initial data"},
    {"axs", "rd", "TXOO", C::held, nullptr, "the order of the text read"},
    {"axs", "rd", "TXSEP", C::held, nullptr, "the separator of the text read"},
    {"axs", "rd", "READNO", C::held, nullptr, "the number of the READ"},
    // Only "y" is an updated coefficient.
    {"axs", "rd", "CSUPD", C::held, same_yes_letter, "whether the coefficient is updated"},
    {"axs", "rd", "UCPOS", C::unused, nullptr, "the update-value position"},
    // Shown with a DISPLAY only.
    {"axs", "rd", "DSTEXT", C::unused, nullptr, "the text of a DISPLAY"},

    {"axs", "wr 1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "wr 1", "IGTYPE", C::held, nullptr, "the kind of the statement"},
    {"axs", "wr 1", "IGNO", C::held, nullptr, "the number of the statement"},
    {"axs", "wr", "key", C::unused, nullptr, "the record's key"},
    {"axs", "wr", "ACTP", C::held, nullptr, "how the statement's arguments run"},
    {"axs", "wr", "CSNO", C::held, nullptr, "the coefficient written"},
    {"axs", "wr", "NARG", C::held, nullptr, "the number of arguments"},
    {"axs", "wr", "ARGSET", C::held, nullptr, "the set of an argument"},
    {"axs", "wr", "FLNO", C::held, nullptr, "the logical file written"},
    {"axs", "wr", "NWFLNO", C::held, nullptr, "the logical file of the updated values"},
    {"axs", "wr", "FLFORM", C::held, nullptr, "the form of the file written"},
    // The header the array gets on the file written.
    {"axs", "wr", "HEADER", C::held, nullptr, "the header written"},
    {"axs", "wr", "NWHEAD", C::held, nullptr, "the header of the updated values"},
    {"axs", "wr", "LNLEN", C::held, nullptr, "the length of the long name"},
    {"axs", "wr", "CSTP", C::held, nullptr, "the type of the coefficient"},
    {"axs", "wr", "CSOW", C::held, same_zero_or_not, "whether the coefficient is kept on the work file"},
    {"axs", "wr", "CSWKST", C::unused, nullptr, "the value position"},
    // Stored with the array written, where later runs' checks of what they
    // read hold it.
    {"axs", "wr", "CNAME", C::held, nullptr, "the name of the coefficient"},
    {"axs", "wr", "UPDMOD", C::held, same_zero_or_not, "whether the statement is a WRITE of updated values"},
    // Read by WRITEs of updated values only.
    {"axs", "wr", "INITLT", C::unused, nullptr, "the origin of the data written"},
    {"axs", "wr", "TXOO", C::held, nullptr, "the order of the text written"},
    {"axs", "wr", "TXSEP", C::held, nullptr, "the separator of the text written"},
    {"axs", "wr", "READNO", C::held, nullptr, "the number of the READ of the data"},
    {"axs", "wr", "CSUPD", C::held, same_yes_letter, "whether the coefficient is updated"},
    {"axs", "wr", "UCPOS", C::unused, nullptr, "the update-value position"},
    {"axs", "wr", "DSTEXT", C::unused, nullptr, "the text of a DISPLAY"},
    {"axs", "wr long name", "key", C::unused, nullptr, "the record's key"},
    {"axs", "wr long name", "LONGNM", C::text, nullptr, "the long name of the array written"},

    {"axs", "ds 1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "ds 1", "IGTYPE", C::held, nullptr, "the kind of the statement"},
    {"axs", "ds 1", "IGNO", C::held, nullptr, "the number of the statement"},
    {"axs", "ds", "key", C::unused, nullptr, "the record's key"},
    {"axs", "ds", "ACTP", C::held, nullptr, "how the statement's arguments run"},
    {"axs", "ds", "CSNO", C::held, nullptr, "the coefficient displayed"},
    {"axs", "ds", "NARG", C::held, nullptr, "the number of arguments"},
    {"axs", "ds", "ARGSET", C::held, nullptr, "the set of an argument"},
    {"axs", "ds", "FLNO", C::held, nullptr, "the logical file"},
    {"axs", "ds", "NWFLNO", C::held, nullptr, "the logical file of the updated values"},
    {"axs", "ds", "FLFORM", C::held, nullptr, "the form of the output"},
    {"axs", "ds", "HEADER", C::held, nullptr, "the header"},
    {"axs", "ds", "NWHEAD", C::held, nullptr, "the header of the updated values"},
    {"axs", "ds", "LNLEN", C::held, nullptr, "the length of the long name"},
    {"axs", "ds", "CSTP", C::held, nullptr, "the type of the coefficient"},
    {"axs", "ds", "CSOW", C::held, same_zero_or_not, "whether the coefficient is kept on the work file"},
    {"axs", "ds", "CSWKST", C::unused, nullptr, "the value position"},
    // Shown on the Display file and in the LOG only.
    {"axs", "ds", "CNAME", C::text, nullptr, "the name of the coefficient"},
    {"axs", "ds", "UPDMOD", C::held, same_zero_or_not, "whether the statement is a WRITE of updated values"},
    {"axs", "ds", "INITLT", C::unused, nullptr, "the origin of the data"},
    {"axs", "ds", "TXOO", C::held, nullptr, "the order of the text"},
    {"axs", "ds", "TXSEP", C::held, nullptr, "the separator of the text"},
    {"axs", "ds", "READNO", C::held, nullptr, "the number of the READ of the data"},
    {"axs", "ds", "CSUPD", C::held, same_yes_letter, "whether the coefficient is updated"},
    {"axs", "ds", "UCPOS", C::unused, nullptr, "the update-value position"},
    // The line shown with the DISPLAY.
    {"axs", "ds", "DSTEXT", C::text, nullptr, "the text shown with the DISPLAY"},

    // -- SET and SUBSET statements --
    {"axs", "st", "key", C::unused, nullptr, "the record's key"},
    {"axs", "st", "N1", C::held, nullptr, "the number of the set"},
    // For messages only.
    {"axs", "st", "NAME", C::text, nullptr, "the name of the set"},
    // Held against the set's bound in the Table file, which follows the
    // data's set sizes.
    {"axs", "st", "BOUND", C::sized, nullptr, "the size bound of the set"},
    {"axs", "st", "TYPE", C::held, nullptr, "the kind of the set"},
    {"axs", "st", "SZST", C::held, nullptr, "where the set's size comes from"},
    {"axs", "st", "ELST", C::held, nullptr, "where the set's element names come from"},
    {"axs", "st", "FILENO", C::held, nullptr, "the logical file of the element names"},
    {"axs", "st", "HEADER", C::held, same_header, "the header of the element names"},
    {"axs", "st", "START", C::held, nullptr, "the start of the integer range"},
    {"axs", "st", "END", C::held, nullptr, "the end of the integer range"},
    {"axs", "st", "SZCN", C::held, nullptr, "the coefficient giving the size"},
    {"axs", "st", "ISCN", C::held, nullptr, "the coefficient added to the start"},
    {"axs", "st", "IECN", C::held, nullptr, "the coefficient added to the end"},
    {"axs", "st", "STEM", C::held, nullptr, "the stem of the element names"},
    {"axs", "st", "ISCOMP", C::held, nullptr, "the set operation"},
    {"axs", "st", "S1", C::held, nullptr, "the first set of the operation"},
    {"axs", "st", "S2", C::held, nullptr, "the second set of the operation"},
    {"axs", "st", "SETCND", C::held, same_zero_or_not, "whether the set is defined by a condition"},
    {"axs", "ss", "key", C::unused, nullptr, "the record's key"},
    {"axs", "ss", "N1", C::held, nullptr, "the number of the subset"},
    {"axs", "ss", "S", C::held, nullptr, "the set of the subset"},
    {"axs", "ss", "B", C::held, nullptr, "the superset"},
    {"axs", "ss", "SSTP", C::held, nullptr, "how the subset's map is made"},
    {"axs", "ss", "FILENO", C::held, nullptr, "the logical file of the map"},
    {"axs", "ss", "HEADER", C::held, same_header, "the header of the map"},
    {"axs", "ss", "SMALL", C::text, nullptr, "the name of the set of the subset"},
    {"axs", "ss", "BIG", C::text, nullptr, "the name of the superset"},

    // -- range tests, of the data phase and of the updates --
    {"axs", "cv", "key", C::unused, nullptr, "the record's key"},
    {"axs", "cv", "WHEN", C::held, nullptr, "which values the test is of"},
    {"axs", "cv", "OP", C::held, nullptr, "the relation of the test"},
    {"axs", "cv", "BOUND", C::held, nullptr, "the bound of the test"},
    {"axs", "cv", "CSNO", C::held, nullptr, "the coefficient tested"},
    {"axs", "cv", "D", C::held, nullptr, "the number of its dimensions"},
    {"axs", "cv", "SETNO", C::held, nullptr, "the set of a dimension"},
    {"axs", "cv", "FIRST", C::held, nullptr, "the position of the first value tested"},
    {"axs", "cv", "NAME", C::text, nullptr, "the name of the coefficient tested"},
    {"axs", "cv", "SKIP", C::held, same_zero_or_not, "whether the test of initial values is skipped"},

    // The update's range tests, of the updated values.
    {"axs", "BUPD cv", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUPD cv", "WHEN", C::held, nullptr, "which values the test is of"},
    {"axs", "BUPD cv", "OP", C::held, nullptr, "the relation of the test"},
    {"axs", "BUPD cv", "BOUND", C::held, nullptr, "the bound of the test"},
    {"axs", "BUPD cv", "CSNO", C::held, nullptr, "the coefficient tested"},
    {"axs", "BUPD cv", "D", C::held, nullptr, "the number of its dimensions"},
    {"axs", "BUPD cv", "SETNO", C::held, nullptr, "the set of a dimension"},
    {"axs", "BUPD cv", "FIRST", C::held, nullptr, "the position of the first value tested"},
    {"axs", "BUPD cv", "NAME", C::text, nullptr, "the name of the coefficient tested"},
    {"axs", "BUPD cv", "SKIP", C::held, same_zero_or_not, "whether the test of initial values is skipped"},

    // -- the interpreted submatrices: model content --
    {"axs", "sf", "key", C::unused, nullptr, "the record's key"},
    {"axs", "sf", "SIGN", C::held, nullptr, "the sign of the submatrix"},
    {"axs", "sf", "KIND", C::held, same_submatrix_kind, "the kind of the submatrix (coefficient or constant)"},
    {"axs", "sf", "TEXTLEN", C::held, nullptr, "the length of the constant's text"},
    {"axs", "sf", "TEXT", C::held, nullptr, "the constant"},
    {"axs", "sf", "UNUSED1", C::unused, nullptr, "an unused text"},
    {"axs", "sf", "N1", C::held, nullptr, "the number of row indices"},
    {"axs", "sf", "N2", C::held, nullptr, "the number of inner indices"},
    {"axs", "sf", "NALL", C::held, nullptr, "the number of indices"},
    {"axs", "sf", "SETS", C::held, nullptr, "the set of an index"},
    {"axs", "sf", "UNUSED2", C::unused, nullptr, "an unused value"},
    // For the LOG's line only; the driver gives the variable.
    {"axs", "sf", "VARNAME", C::text, nullptr, "the name of the variable"},
    {"axs", "sf", "NV", C::held, nullptr, "the number of the variable's arguments"},
    {"axs", "sf", "VREF", C::held, nullptr, "the index of an argument of the variable"},
    {"axs", "sf", "VSET", C::held, nullptr, "the set of an argument of the variable"},
    {"axs", "sf", "NC", C::held, nullptr, "the number of the coefficient's arguments"},
    {"axs", "sf", "CREF", C::held, nullptr, "the index of an argument of the coefficient"},
    // The start-up holds the coefficient's arguments against these.
    {"axs", "sf", "CSET", C::held, nullptr, "the set of an argument of the coefficient"},

    // -- the update between steps: WRITEs of updated values --
    {"axs", "BUPD wr 1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUPD wr 1", "IGTYPE", C::held, nullptr, "the kind of the statement"},
    {"axs", "BUPD wr 1", "IGNO", C::held, nullptr, "the number of the statement"},
    {"axs", "BUPD wr", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUPD wr", "ACTP", C::held, nullptr, "how the statement's arguments run"},
    {"axs", "BUPD wr", "CSNO", C::held, nullptr, "the coefficient written"},
    {"axs", "BUPD wr", "NARG", C::held, nullptr, "the number of arguments"},
    {"axs", "BUPD wr", "ARGSET", C::held, nullptr, "the set of an argument"},
    {"axs", "BUPD wr", "FLNO", C::held, nullptr, "the logical file written"},
    {"axs", "BUPD wr", "NWFLNO", C::held, nullptr, "the logical file of the updated values"},
    {"axs", "BUPD wr", "FLFORM", C::held, nullptr, "the form of the file written"},
    {"axs", "BUPD wr", "HEADER", C::held, nullptr, "the header written"},
    {"axs", "BUPD wr", "NWHEAD", C::held, nullptr, "the header of the updated values"},
    {"axs", "BUPD wr", "LNLEN", C::held, nullptr, "the length of the long name"},
    {"axs", "BUPD wr", "CSTP", C::held, nullptr, "the type of the coefficient"},
    {"axs", "BUPD wr", "CSOW", C::held, same_zero_or_not, "whether the coefficient is kept on the work file"},
    {"axs", "BUPD wr", "CSWKST", C::unused, nullptr, "the value position"},
    {"axs", "BUPD wr", "CNAME", C::held, nullptr, "the name of the coefficient"},
    {"axs", "BUPD wr", "UPDMOD", C::held, same_zero_or_not, "whether the statement is a WRITE of updated values"},
    // "n" (formula(initial) data, not written at the last step), "f" (data
    // read from a file, whose long name stays) or any other letter.
    {"axs", "BUPD wr", "INITLT", C::held, same_origin_letter, "the origin of the data written"},
    {"axs", "BUPD wr", "TXOO", C::held, nullptr, "the order of the text written"},
    {"axs", "BUPD wr", "TXSEP", C::held, nullptr, "the separator of the text written"},
    // The long name of the data when they were read comes from this READ.
    {"axs", "BUPD wr", "READNO", C::held, nullptr, "the number of the READ of the data"},
    {"axs", "BUPD wr", "CSUPD", C::held, same_yes_letter, "whether the coefficient is updated"},
    {"axs", "BUPD wr", "UCPOS", C::unused, nullptr, "the update-value position"},
    {"axs", "BUPD wr", "DSTEXT", C::unused, nullptr, "the text of a DISPLAY"},
    {"axs", "BUPD wr long name", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUPD wr long name", "LONGNM", C::text, nullptr, "the long name of the array written"},

    // -- the update after extrapolation --
    {"axs", "BUDX sf", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX sf", "P", C::held, nullptr, "the logical file whose passes' files hold the arrays"},
    {"axs", "BUDX sf", "L", C::held, nullptr, "the logical file written"},
    {"axs", "BUDX sf", "T", C::held, nullptr, "the form of the file written"},
    {"axs", "BUDX ef", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX ef", "EFACT", C::held, nullptr, "whether the passes' files are kept"},
    // The array records: the update after extrapolation reads some of the
    // fields of a WRITE's record, and no more.
    {"axs", "BUDX wr 1", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX wr 1", "IGTYPE", C::held, nullptr, "the kind of the array's record"},
    {"axs", "BUDX wr 1", "IGNO", C::unused, nullptr, "the number of the statement"},
    {"axs", "BUDX wr", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX wr", "ACTP", C::held, nullptr, "how the array's indices run"},
    {"axs", "BUDX wr", "CSNO", C::unused, nullptr, "an unused value"},
    {"axs", "BUDX wr", "NARG", C::held, nullptr, "the number of indices"},
    {"axs", "BUDX wr", "ARGSET", C::held, nullptr, "the set of an index"},
    {"axs", "BUDX wr", "FLNO", C::held, nullptr, "the logical file of a text array"},
    {"axs", "BUDX wr", "NWFLNO", C::unused, nullptr, "an unused value"},
    {"axs", "BUDX wr", "FLFORM", C::unused, nullptr, "an unused letter"},
    {"axs", "BUDX wr", "HEADER", C::held, nullptr, "the array's header"},
    {"axs", "BUDX wr", "NWHEAD", C::unused, nullptr, "an unused text"},
    {"axs", "BUDX wr", "LNLEN", C::held, nullptr, "the length of the long name"},
    {"axs", "BUDX wr", "CSTP", C::held, nullptr, "the type of the array"},
    {"axs", "BUDX wr", "CSOW", C::unused, nullptr, "an unused value"},
    {"axs", "BUDX wr", "CSWKST", C::unused, nullptr, "an unused value"},
    // The coefficient is found by this name.
    {"axs", "BUDX wr", "CNAME", C::held, nullptr, "the coefficient the array holds"},
    {"axs", "BUDX wr", "UPDMOD", C::unused, nullptr, "an unused value"},
    // "n", "f" or neither: it chooses only the long name of the array the
    // later writes give it.
    {"axs", "BUDX wr", "INITLT", C::text, nullptr, "the origin of the array's data"},
    {"axs", "BUDX wr", "TXOO", C::held, nullptr, "the layout of a text array"},
    {"axs", "BUDX wr", "TXSEP", C::unused, nullptr, "an unused letter"},
    {"axs", "BUDX wr", "READNO", C::held, nullptr, "the number of the READ of the data"},
    // Only "y" is the same in every pass.
    {"axs", "BUDX wr", "CSUPD", C::held, same_yes_letter, "whether the array is the same in every pass"},
    {"axs", "BUDX wr", "UCPOS", C::unused, nullptr, "an unused value"},
    {"axs", "BUDX wr", "DSTEXT", C::unused, nullptr, "an unused text"},
    {"axs", "BUDX wr long name", "key", C::unused, nullptr, "the record's key"},
    {"axs", "BUDX wr long name", "LONGNM", C::text, nullptr, "the long name of the array"},
};

}  // namespace

std::span<const FieldRule> field_rules() { return kRules; }

}  // namespace novek::driver

