#pragma once

// Two DOM trees compared node for node, for the tests and fuzz targets of the settings files.

#include <QDomNode>
#include <QString>

// The first difference between two trees (node types, names, values, attributes in any order,
// children in order), as a line for a failure message: "" when they are the same.
QString DomTreeDifference(const QDomNode& a, const QDomNode& b);
