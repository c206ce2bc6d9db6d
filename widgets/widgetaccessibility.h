#pragma once

// The displays as a screen reader reads them: static text with a text
// interface, the numeric label also with its number as a value.
void InstallWidgetAccessibility();
