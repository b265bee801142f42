// File, Import CHIRP CSV (520) and File, Export CHIRP CSV (521): the file dialogs, the
// report before anything is written, and the messages around the widget-free
// conversion of chirpcsv.h. Import writes into the active memory document, or into a
// new one when no memory document is active; export needs an active memory document.
#pragma once

#include <string>

class CommandTable;
class DocumentManager;
class Receiver;

void AddChirpCommands(CommandTable &table, DocumentManager &docs, Receiver &rx);

// Imports a file into the active memory document (or a new one) after the report;
// false when nothing was written.
bool ImportChirpFile(DocumentManager &docs, Receiver &rx, const std::string &path);
// Exports the active memory document; false when no file was written.
bool ExportChirpFile(DocumentManager &docs, Receiver &rx, const std::string &path);
