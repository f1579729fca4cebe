// The Windows parts of AtomicFile: a temporary file made by GetTempFileName
// beside the target, FlushFileBuffers before MoveFileEx, which replaces the
// target in one step. A read-only target is refused, as copy refuses it,
// and the new file keeps the old one's hidden, system and archive marks.
#include <windows.h>
#include <io.h>

#include <system_error>

#include "rtl/utf.h"
#include "tools/io/atomic_file.h"

namespace ToolIo {

std::string AtomicFile::LastSystemError() const {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

bool AtomicFile::CreateTemporary() {
  std::wstring target = Rtl::Utf8ToWide(target_);
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error_ = "it is a folder";
    return false;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    error_ = std::system_category().message(ERROR_ACCESS_DENIED);
    return false;
  }
  size_t slash = target.find_last_of(L"/\\:");
  std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
  if (slash != std::wstring::npos && slash + 1 == target.size()) {
    error_ = "it is a folder";
    return false;
  }
  wchar_t name[MAX_PATH + 1];
  if (!::GetTempFileNameW(folder.c_str(), L"drl", 0, name)) {
    error_ = LastSystemError();
    return false;
  }
  std::wstring temporary = name;
  temporary_ = Rtl::WideToUtf8(temporary);
  // The marks travel with the file through the rename.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kept))
    ::SetFileAttributesW(temporary.c_str(), attributes & kept);
  stream_ = ::_wfopen(temporary.c_str(), L"wb");
  if (!stream_) {
    error_ = LastSystemError();
    RemoveTemporary();
    return false;
  }
  return true;
}

bool AtomicFile::FlushToDisk() {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream_)));
  if (h == INVALID_HANDLE_VALUE || !::FlushFileBuffers(h)) {
    error_ = LastSystemError();
    return false;
  }
  return true;
}

bool AtomicFile::RenameOverTarget() {
  if (!::MoveFileExW(Rtl::Utf8ToWide(temporary_).c_str(), Rtl::Utf8ToWide(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error_ = LastSystemError();
    return false;
  }
  return true;
}

void AtomicFile::RemoveTemporary() {
  ::DeleteFileW(Rtl::Utf8ToWide(temporary_).c_str());
  temporary_.clear();
}

}  // namespace ToolIo
