// The panel's assembly files: placement.csv, where each part of the panel is mounted, and
// bom.csv, the bill of materials, in the columns that board houses take.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "assembly/panel_parts.h"

struct job;

/// The panel's placement file in the output directory.
constexpr const char* placement_file = "placement.csv";
/// The panel's bill of materials in the output directory.
constexpr const char* bom_file = "bom.csv";

/// Nanometres as millimetres with 4 decimals, halves away from zero.
std::string millimetres_4(std::int64_t nm);

/// Millionths of a degree as degrees with no more decimals than they need ("90", "45.5").
std::string degrees_text(std::int64_t rotation);

/// A CSV field, in double quotes (a quote doubled) when it holds a comma, a quote, a line
/// end or blanks at either end.
std::string csv_field(const std::string& text);

/// Writes the placement rows: "Designator,Val,Package,Mid X,Mid Y,Rotation,Layer", then
/// one line per part in the order given, Layer Top or Bottom.
void write_placement_rows(std::ostream& out, const std::vector<panel_part>& parts);

/// Writes the bill of materials: "Val,Package,Quantity,Designators", one row per value and
/// package (in value, then package order), the fiducials left out.
void write_bom_rows(std::ostream& out, const std::vector<panel_part>& parts);

/// True when a placed board has a placement layer: the run then writes the assembly files.
bool wants_assembly_files(const job& j);

/// Writes placement.csv and bom.csv of `parts` (from `panel_parts`) beside the panel's other
/// temporaries; false after the error.
bool write_assembly_files(const job& j, const std::vector<panel_part>& parts);
