/*
 * Finds the folder of the running program through /proc/self/exe, or "." when that link cannot be
 * read.
 */
#include <filesystem>
#include <system_error>

#include "tools/render/render_tool.h"

namespace RenderTool {

std::string ExecutableDir() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

}  // namespace RenderTool
