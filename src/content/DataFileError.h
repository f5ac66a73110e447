#pragma once
// The error of a bad balance data file: its message names the file, the entry and the field.

#include <stdexcept>

namespace content {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace content
