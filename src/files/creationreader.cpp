/*
 * Holds a single process-wide function pointer in a local static; setting it again replaces the
 * earlier one.
 */
#include "files/creationreader.h"

namespace novek {

namespace {
CreationReader& installed() {
  static CreationReader reader = nullptr;
  return reader;
}
}  // namespace

void set_creation_reader(CreationReader reader) { installed() = reader; }

CreationReader creation_reader() { return installed(); }

}  // namespace novek
