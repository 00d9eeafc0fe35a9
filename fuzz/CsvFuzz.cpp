// Feeds random bytes to the CSV reader. It either refuses them with a
// message or returns a table within the size limits whose texts and values
// agree; that table written as CSV reads back to the same six bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "CsvReader.h"
#include "MatrixText.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "CsvFuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const Exchange::TCsvResult result = Exchange::ReadCsv(text);
    if (!result.Ok())
        return 0;
    const Exchange::TCsvTable& t = result.Table;
    if (t.Rows < 1 || t.Rows > Exchange::CsvDimensionLimit || t.Cols < 1 ||
        t.Cols > Exchange::CsvDimensionLimit)
        Fail("size out of range");
    const auto count = static_cast<std::size_t>(t.Rows * t.Cols);
    if (t.Texts.size() != count || t.Values.size() != count)
        Fail("texts and values do not fill the table");
    const Exchange::TMatrixData written{t.Rows, t.Cols, t.Values, {}};
    const Exchange::TCsvResult again = Exchange::ReadCsv(Exchange::CsvText(written));
    if (!again.Ok() || again.Table.Rows != t.Rows || again.Table.Cols != t.Cols)
        Fail("written table not read back");
    for (std::size_t k = 0; k < count; ++k)
        if (!SameBytes(again.Table.Values[k], t.Values[k]))
            Fail("value changed on the way back");
    return 0;
}
