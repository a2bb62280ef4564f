#include "ini/ini_document.h"

IniDocument::IniDocument() = default;
IniDocument::~IniDocument() = default;
