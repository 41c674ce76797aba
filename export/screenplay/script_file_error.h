// export/screenplay/script_file_error.h: why a script file could not be read, in words for the
// author ("not well-formed XML", "this is not a Word document (not a ZIP archive)").
#pragma once

#include <stdexcept>

namespace brevadine::screenplay {

class ScriptFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace brevadine::screenplay
