// import/section_kind.h: what an imported section becomes. The parsers give chapter or scene;
// the author may change any section, ignore included.
#pragma once

namespace brevadine::importer {

enum class SectionKind { chapter, scene, ignore };

} // namespace brevadine::importer
