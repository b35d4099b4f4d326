#pragma once
// The simulation file (".mvsx" for this edition): a whole simulation in one XML document, so it
// can be kept and given to another user. The document element "Veldra" (attribute Program, the
// full name of the edition that wrote it) holds, in this order: "ClimateFile" (the climate
// source), "Evsim" (every setting of the simulation), "evPaddock1" to "evPaddock30" (each
// paddock with its plants, soil water and soil nutrient sets) and "evAnimal" (the animal type).
// Every user-defined parameter set in use is embedded with its own header, in the layout of
// its parameter-set file; opening the file adds the embedded sets the user's library lacks.
//
// Saving and opening are whole operations for both programs: they return what happened as data
// (TSimFileResult) and the program shows the messages. Neither leaves anything half done: a
// file is written only when the whole document was built, through a temporary file renamed over
// the target; an open that fails leaves the simulation, its climate and the library as they were.

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "files/ClimateSource.hpp"
#include "files/FileProps.hpp"
#include "files/VDFrmOptions.hpp"
#include "messages/UserMessage.hpp"
#include "model/EvSim.hpp"

namespace veldra {

// Element names of the document.
inline constexpr const char* kSimRoot = "Veldra";
inline constexpr const char* kSimElement = "Evsim";
inline constexpr const char* kOldSimElement = "VDSim";  // files of older builds
inline constexpr const char* kClimateFileElement = "ClimateFile";
inline constexpr const char* kSimHeaderName = "Evsimulation";
inline constexpr const char* kPaddockHeaderName = "Paddock";
// "evPaddock" + d for paddock d.
std::string PaddockElementName(int pdk);

// ---- Element serialisers ----------------------------------------------------------------------

// The climate source ("ClimateFile" inside its wrapper). Reading starts from the source given;
// UseSILO counts as true and FileLoaded as false when absent. Only the settings are read: the
// file itself is loaded again by OpenSimulationFile.
void ClimateFileToXML(pugi::xml_node element, const TClimateSource& source);
void XMLToClimateFile(pugi::xml_node element, TClimateSource& source);

// Every setting of the simulation ("Evsim"), with its header. The reader applies the version
// rules of older builds by the header's build number; it returns kXMLReadMissingPart, reading
// nothing, when the element has no "Properties". A value that does not convert, a date list
// shorter than its count and a paddock number outside 1..30 throw TXMLValueError.
void SimToXML(pugi::xml_node element, const TFileProps& props, const TEvsim& sim);
int XMLToSim(pugi::xml_node element, TFileProps& props, TEvsim& sim);

// The headers of a paddock's user-defined sets (type 0): plants by slot 1..8, soil water and
// soil nutrients. Written with the embedded sets; filled by the reader.
struct TPaddockSetHeaders {
  std::array<TFileProps, kMaxPlantSlots + 1> Plant{};
  TFileProps Water, Nutrient;
};

// One paddock ("evPaddock" + d). The reader fills a paddock made afresh; it returns
// kXMLReadMissingPart when "Properties", "Parameters", "Plants" or "SoilWater" is missing, or a
// set is of a type this program does not have, or an embedded set is incomplete ("SoilNutrient"
// is optional).
void PaddockToXML(pugi::xml_node element, const TFileProps& props, const TEvPaddock& paddock,
                  const TPaddockSetHeaders& setHeaders);
int XMLToPaddock(pugi::xml_node element, TFileProps& props, TEvPaddock& paddock,
                 TPaddockSetHeaders& setHeaders);

// A plant type number written by build `build`, in today's catalogue.
int MapOldPlantType(int type, int build);

// ---- Reading a document -----------------------------------------------------------------------

// What a document holds besides the simulation: the climate source's settings, where the user
// sets are (for the import), and notes for the user on what could not be read.
struct TSimDocumentContent {
  TClimateSource Climate;
  bool AnimalRead = false;  // the simulation's animal came from the file
  TFileProps AnimalHeader;  // of a user-defined animal
  std::array<TPaddockSetHeaders, kMaxPaddocks + 1> SetHeaders{};
  std::vector<TUserMessage> Messages;
};

// Reads a simulation document into sim, which the caller makes afresh for the edition of
// options. The animal is read first (when the edition check passes), then the settings, then
// the paddocks; the climate file is not loaded and the library is not touched. Returns false,
// with the reason in *error, when the document is not a simulation file; throws TXMLValueError
// when a value does not convert.
bool ReadSimulationDocument(const pugi::xml_document& doc, const TVDFrmOptions& options, TEvsim& sim,
                            TSimDocumentContent& content, std::string* error);

// ---- Saving and opening -----------------------------------------------------------------------

struct TSimFileResult {
  bool Ok = false;
  // For the user, in the order they arose; on failure the last says why.
  std::vector<TUserMessage> Messages;
};

// Writes the simulation and its climate source to file. First every user-defined set in use is
// reloaded from its library file, replacing the simulation's copy, and embedded with that
// file's header; a set whose library file is missing or unreadable is embedded from the
// simulation's own copy with a new header, and a message says so. On success the file is at
// the top of the recently-used list; on failure ("Error saving file" and why) nothing is written.
TSimFileResult SaveSimulationFile(const std::string& file, TVDFrmOptions& options, TEvsim& sim,
                                  const TClimateSource& climate);

// Reads file into a simulation made afresh for the options' edition (so the same file always
// gives the same simulation) and, on success, replaces sim and climate with it. Another edition's
// file keeps the current animal (with a message). The climate file is loaded again from its
// stored path or the simulation file's folder; a climate that cannot be loaded leaves the
// simulation without one (with a message). Embedded user sets the library lacks are added to
// it, renamed "_1", "_2", ... when a different set has their name, and two messages list them.
// On failure ("There is a problem with file:" and why) nothing changes, library included.
TSimFileResult OpenSimulationFile(const std::string& file, TVDFrmOptions& options,
                                  std::unique_ptr<TEvsim>& sim, TClimateSource& climate);

}  // namespace veldra
