// tallymere-xlsx OUTPUT TITLE ROWS [TITLE ROWS]...
//
// Writes an .xlsx workbook in constant-memory mode: one sheet per TITLE, its
// cells read from the file ROWS, then the empty sheet "Sheet". Each line of
// ROWS is one sheet row; its cells are separated by tabs, each cell starting
// with "n" (a number in plain decimal notation) or "s" (a text), with "\\",
// tab, line feed and carriage return written as \\, \t, \n and \r. On failure
// the writer's message goes to standard error and the status is 1.

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

std::string unescaped(const std::string &cell, std::size_t from)
{
    std::string text;
    text.reserve(cell.size() - from);
    for (std::size_t i = from; i < cell.size(); ++i) {
        if (cell[i] != '\\' || i + 1 == cell.size()) {
            text += cell[i];
            continue;
        }
        const char next = cell[++i];
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return text;
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc % 2 != 0)
        return fail("usage: tallymere-xlsx OUTPUT TITLE ROWS [TITLE ROWS]...");
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(argv[1], &options);
    if (!workbook)
        return fail(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));

    std::string error;
    for (int i = 2; i + 1 < argc && error.empty(); i += 2) {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, argv[i]);
        std::ifstream rows(argv[i + 1], std::ios::binary);
        if (!sheet || !rows) {
            error = std::string("The sheet \"") + argv[i] + "\" could not be written.";
            break;
        }
        std::string line;
        lxw_row_t row = 0;
        while (error.empty() && std::getline(rows, line)) {
            lxw_col_t column = 0;
            std::size_t start = 0;
            while (start <= line.size() && !line.empty()) {
                std::size_t end = line.find('\t', start);
                if (end == std::string::npos)
                    end = line.size();
                const std::string cell = line.substr(start, end - start);
                lxw_error written = LXW_NO_ERROR;
                if (!cell.empty() && cell[0] == 'n')
                    written
                        = worksheet_write_number(sheet, row, column, std::strtod(cell.c_str() + 1, nullptr), nullptr);
                else if (cell.size() > 1)
                    written = worksheet_write_string(sheet, row, column, unescaped(cell, 1).c_str(), nullptr);
                if (written != LXW_NO_ERROR) {
                    error = lxw_strerror(written);
                    break;
                }
                ++column;
                start = end + 1;
            }
            ++row;
        }
    }
    if (error.empty() && !workbook_add_worksheet(workbook, "Sheet"))
        error = "The sheet \"Sheet\" could not be added.";

    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (!error.empty())
        return fail(error);
    if (closed == LXW_ERROR_CREATING_XLSX_FILE && systemError != 0)
        return fail(std::string(lxw_strerror(closed)) + " (" + std::strerror(systemError) + ")");
    if (closed != LXW_NO_ERROR)
        return fail(lxw_strerror(closed));
    return 0;
}
