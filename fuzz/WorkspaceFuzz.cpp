// Feeds random bytes to the workspace-file reader. It either refuses them
// with a message and no values, or reads values within the size limits;
// those values written as a workspace file read back to the same six bytes
// and exact forms, and write the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ExactForm.h"
#include "Limits.h"
#include "WorkspaceFile.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "WorkspaceFuzz: %s\n", what);
    std::abort();
}

bool SameValue(const Language::TValue& a, const Language::TValue& b)
{
    if (a.Rows() != b.Rows() || a.Cols() != b.Cols() ||
        static_cast<bool>(a.Exact) != static_cast<bool>(b.Exact))
        return false;
    for (int i = 1; i <= a.Rows(); ++i)
        for (int j = 1; j <= a.Cols(); ++j)
            if (!SameBytes(a(i, j), b(i, j)))
                return false;
    return !a.Exact || (a.Exact->Matrix == b.Exact->Matrix && a.Exact->InRange == b.Exact->InRange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const Language::TWorkspaceFile file = Language::ReadWorkspaceText(text, "fuzz.mws");
    if (!file.Ok()) {
        if (!file.Values.empty())
            Fail("a refused file kept values");
        if (file.Error.rfind("fuzz.mws", 0) != 0)
            Fail("the message does not name the file");
        return 0;
    }
    Language::TWorkspace workspace;
    if (!Language::LoadInto(workspace, file, "fuzz.mws").empty())
        return 0;  // more names than a workspace holds
    for (const auto& [name, value] : file.Values)
        if (value.Rows() < 1 || value.Rows() > Language::MaxDimension || value.Cols() < 1 ||
            value.Cols() > Language::MaxDimension)
            Fail("size out of range");
    const std::string written = Language::WorkspaceText(workspace);
    const Language::TWorkspaceFile again = Language::ReadWorkspaceText(written, "again.mws");
    if (!again.Ok())
        Fail("a written workspace was refused");
    Language::TWorkspace reloaded;
    if (!Language::LoadInto(reloaded, again, "again.mws").empty() || reloaded.Names() != workspace.Names())
        Fail("the names changed on the way back");
    for (const std::string& name : workspace.Names())
        if (!SameValue(*workspace.Find(name), *reloaded.Find(name)))
            Fail("a value changed on the way back");
    if (Language::WorkspaceText(reloaded) != written)
        Fail("written twice, two texts");
    return 0;
}
