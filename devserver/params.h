// The parameters of a command, by position (1-based, as the client's params
// array is written), each of a declared kind. The command table declares
// them; the dispatcher checks a request against the declaration before the
// handler runs, so a missing or bad parameter never reaches a handler, and
// the handler reads typed values from a `Params`.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

enum class ParamKind {
  Whole,   // a whole number: a JSON number without a fraction, or the text of one ("12")
  Number,  // any finite number, or numeric text
  Text,    // a JSON text of at most maxBytes bytes
  Json,    // any JSON value
};

struct ParamSpec {
  std::string name;  // what the parameter is, for the listing and the log
  ParamKind kind = ParamKind::Whole;
  size_t maxBytes = 0;    // Text only
  bool optional = false;  // may be left out (or null); later parameters must be optional too
};

ParamSpec whole(std::string name);
ParamSpec number(std::string name);
ParamSpec text(std::string name, size_t maxBytes);
ParamSpec json(std::string name);
ParamSpec optional(ParamSpec p);

// The parameter form as the listing and the docs show it:
// "[stage: whole]", "[grade: whole, job flag?: whole]", "{}" for none.
std::string paramForm(const std::vector<ParamSpec>& specs);

// Why `params` (the decoded array) does not fit `specs`, for the log; empty
// when it fits. Parameters past the declared ones are ignored.
std::string paramProblem(const util::Json& params, const std::vector<ParamSpec>& specs);

// Typed reads of parameters that passed paramProblem. Reading a position the
// command did not declare, or as another kind, is a fault of the handler:
// std::logic_error (the dispatcher answers it as an internal error).
class Params {
 public:
  Params(const util::Json& params, const std::vector<ParamSpec>& specs) : params_(params), specs_(specs) {}

  // Whether an optional parameter was given (a required one always is).
  bool has(size_t position) const;
  long long whole(size_t position) const;
  double number(size_t position) const;
  std::string text(size_t position) const;
  const util::Json& json(size_t position) const;
  // An optional parameter, or the fallback when it was left out.
  long long whole(size_t position, long long fallback) const;
  std::string text(size_t position, const std::string& fallback) const;

 private:
  const util::Json& value(size_t position, ParamKind kind) const;
  const util::Json& params_;
  const std::vector<ParamSpec>& specs_;
};

}  // namespace devserver
