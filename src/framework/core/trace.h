// Diagnostic trace points. The hook is deliberately empty: the plug-in keeps
// no log, but every point names its function and line so one could be added.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>

// One argument of a trace point's format, kept with its type.
struct TraceValue {
  enum class Kind { Integer, Real, Text };
  constexpr TraceValue(std::int32_t value) : kind(Kind::Integer), integer(value) {}
  constexpr TraceValue(double value) : kind(Kind::Real), real(value) {}
  constexpr TraceValue(const char* value) : kind(Kind::Text), text(value ? value : "") {}

  Kind kind;
  std::int32_t integer = 0;
  double real = 0.0;
  const char* text = "";
};

// Trace point: function name, printf-style format, its arguments; the line is the caller's.
inline void TraceHook(const char* /*function*/, const char* /*format*/, std::initializer_list<TraceValue> /*values*/,
                      std::source_location /*where*/ = std::source_location::current()) {}
