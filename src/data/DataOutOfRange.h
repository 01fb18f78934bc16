// The error of a data lookup that must find a row and finds none (a broken reference in the content).
#pragma once

#include <stdexcept>
#include <string>

// Raised by ORMLayer when an operation takes the first (or last) row of an empty result. The action
// that called it is abandoned: nothing further of it is written.
class DataOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
