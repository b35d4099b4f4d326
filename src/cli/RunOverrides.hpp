#pragma once
// The settings a command-line run may change in a simulation opened from its file: the dates,
// the loops and the climate file. `veldra run` takes them from its options, `veldra batch` from
// the columns of a plan row; both apply them here, so a run changed one way or the other is the
// same run.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/ClimateSource.hpp"
#include "messages/UserMessage.hpp"
#include "model/EvSim.hpp"

namespace veldra::cli {

struct TRunOverrides {
  std::optional<TDateTime> From, To;
  std::optional<int> Loops;
  std::string Climate;  // a SILO text file or an Excel workbook; empty keeps the file's
};

// Changes sim and makes its climate ready (a workbook's data read, as the desktop program's
// "Read" button would). False, with the reason added to messages, when the climate cannot be
// loaded.
bool ApplyRunOverrides(const TRunOverrides& overrides, TEvsim& sim, TClimateSource& climate,
                       std::vector<TUserMessage>& messages);

// A message as plain text: this system's line breaks as new lines, trailing ones dropped.
std::string PlainText(const TUserMessage& message);

// The messages one per paragraph.
void Print(std::ostream& out, const std::vector<TUserMessage>& messages);

}  // namespace veldra::cli
