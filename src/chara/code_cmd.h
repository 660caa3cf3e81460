// The expression language of the code command: integer arithmetic on
// constants, common and stage variables ("C5", "S3"), character values
// ("hp", "tg2.mhp") and system values ("time"), with assignment into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class cChara;
class CodeProgram;

// A text longer than this, before or after its groups are replaced by their
// values, is refused (the design's text routines work through 5120-byte
// buffers).
constexpr std::size_t kMaxCodeText = 5119;
// Groups and function arguments nest at most this deep.
constexpr int kMaxCodeNesting = 64;

// Evaluates the text for the running character: clears the error flag,
// evaluates, and on success starts the HP and SP gauges with what changed.
// 1 on success, 0 when an error was met.
int RunCodeCmd(const std::string& text, cChara& chara);
// The same for a command run again and again: `cached` keeps the text's
// parsed form between runs (taken again when the text has changed).
int RunCodeCmd(const std::string& text, cChara& chara, std::shared_ptr<const CodeProgram>& cached);
// Replaces groups "( ... )" at a word start and "rand(a,b)" by their values,
// then evaluates the flat text.
int ReduceParens(const std::string& text, cChara* chara, int depth = 0);
// Splits a text without groups into items at spaces and reduces them:
// "*" "/" "%", then "+" "-", then "=", each left to right.
int EvalFlatExpr(const std::string& text, cChara* chara);

// The program-wide error flag of the last evaluation.
bool CodeCmdFailed();
