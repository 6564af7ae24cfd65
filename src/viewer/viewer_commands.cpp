/*
 * Keeps one function pointer per command in a table indexed by the enumerator's value; an empty
 * entry makes the run answer nothing.
 */
#include "viewer/viewer_commands.h"

#include <array>

namespace {

// tick_rate must stay the last enumerator: one added after it would index past the table.
constexpr size_t command_count = static_cast<size_t>(ViewerCommand::tick_rate) + 1;
std::array<ViewerCommandHandler, command_count> handlers{};

}  // namespace

void set_viewer_command_handler(ViewerCommand command, ViewerCommandHandler handler) {
  handlers[static_cast<size_t>(command)] = handler;
}

std::optional<int64_t> run_viewer_command(ViewerCommand command, int64_t value) {
  const ViewerCommandHandler handler = handlers[static_cast<size_t>(command)];
  if (!handler) return std::nullopt;
  return handler(value);
}
