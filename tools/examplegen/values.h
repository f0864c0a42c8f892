// The base database of the example: the values of every data coefficient,
// made from a few random shares and tax rates (fixed by the seed) and
// solved so that the accounts balance:
//
//   - zero profits: every producer's output at agent prices is the sum of
//     its purchases of inputs and endowments at agent prices, and its
//     output at market prices adds the output tax;
//   - markets clear: domestic output is domestic use plus exports plus
//     margin supply, composite imports are the bilateral imports, and every
//     endowment's market value is the sum of its uses;
//   - trade agrees: an importer's flow at world prices is the exporter's
//     flow at world prices plus the margins used on it, and the world's
//     margin supply is its margin use;
//   - incomes: a region's income (endowment income less depreciation plus
//     every tax it collects) is spent on private and government purchases
//     and saving, and the world's saving finances its net investment;
//   - energy: the energy values net of carbon taxes equal the purchase
//     values (carbon taxes are zero in the base), the energy quantities are
//     those values at fixed prices per fuel.
//
// The values are worked in double precision and stored as single-precision
// reals, so identities hold to rounding.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "examplegen/model.h"

namespace novek::example {

struct Database {
  std::map<int32_t, std::vector<float>> real;    // by coefficient number, first index fastest
  std::map<int32_t, std::vector<int32_t>> ints;  // the integer coefficients
};

// The first N numbers, uniform on [0, 1), of stream STREAM of SEED: the
// draws the data are made of (stream k is the k-th array drawn).
std::vector<double> random_draws(uint32_t seed, uint64_t stream, size_t n);

// The values of every data coefficient of M (those with Coef::data set).
Database base_values(const Model& m);

// Writes each data coefficient to the Header Array file of its logical
// file, DIR/basedata.har and DIR/baseparm.har, at its header, in
// coefficient order (temporary names renamed when complete).
void write_database(const std::string& dir, const Model& m, const Database& d, std::string& ERRMES);

// Writes DIR/novek.cmf, the Command file of a run that only carries out the
// data statements.
void write_command_file(const std::string& dir, const Model& m, std::string& ERRMES);

}  // namespace novek::example
