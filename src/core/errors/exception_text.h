#pragma once

#include <QString>

#include <exception>

// The message of a failure for the logs: the exception's own text, or
// "unknown exception" for one that carries none.
QString exceptionText(const std::exception_ptr& failure);
