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
/// one line per part of the panel in the order of `place_panel_parts` (every placement's
/// parts as it places them, then the frame's fiducials), Layer Top or Bottom; made straight
/// from the plan, with no list of the panel's parts in between.
void write_placement_rows(std::ostream& out, const job& j, const part_plan& plan);

/// Writes the bill of materials: "Val,Package,Quantity,Designators", one row per value and
/// package (in value, then package order) with its designators in the placement rows'
/// order, the fiducials left out.
void write_bom_rows(std::ostream& out, const job& j, const part_plan& plan);

/// True when a placed board has a placement layer: the run then writes the assembly files.
bool wants_assembly_files(const job& j);

/// Writes placement.csv and bom.csv of the parts of `plan` (from `plan_panel_parts`) beside
/// the panel's other temporaries; false after the error. Safe on any thread.
bool write_assembly_files(const job& j, const part_plan& plan);
