// The alerts the module shows, one line each: its name, its kind, its words and the kinds of its arguments.
// Included (so without a guard) by foundation/DeclaredAlert.hpp, which makes each line a typed alert
// (`alerts::<name>(arguments)`), and by foundation/DeclaredAlert.cpp, which lists them for the checks of the table.
//
// CODE_ALERT(name, kind, code, small text, (arguments))
//     The error alert of a result code (ErrorCode.hpp: its message in the error table, 69 and 70 in the SOSI
//     table) under the title "Error", with the small text beneath when one is given.
// RESULT_ALERT(name, kind, small text, (Code, arguments))
//     The same for a code the call gives (a step's result code); code 0 and codes past the last show nothing.
// TEXT_ALERT(name, kind, title, message, small text, (arguments))
//     An alert worded from any table; a title of NoText shows none (the host's own for an error or warning).
//
// Words are `ErrorEntry(n)` (the error table, ErrorCode.hpp names its entries) or `Entry(<table base>, n)`, and
// NoText. An alert with words of its own gives them here, in English, at an entry the English table leaves free:
// `ErrorEntry(n, "{1} ... {2}")`; a language that translates them gives them at entry n of its table. The arguments fill the slots "{1}" to "{9}" of the title, message and small text in order: Name (a name,
// a list of names or a file's name) or Count (a whole number); Code picks the message and fills no slot.
// tests/foundation/declared_alert_test.cpp checks every line against the resources of every language.
// clang-format off

// Result codes told as errors: a command, a tool or a setting that failed.
CODE_ALERT(ModifyingError, Error, ErrModifying, NoText, ())
CODE_ALERT(SettingsError, Error, ErrSettings, NoText, ())
CODE_ALERT(ObjectSettingsError, Error, ErrObjectSettings, NoText, ())
CODE_ALERT(CreatingObjectError, Error, ErrCreatingObject, NoText, ())
CODE_ALERT(SubtypeError, Error, ErrSubtype, NoText, ())
CODE_ALERT(SelectPointError, Error, ErrSelectPoint, NoText, ())
CODE_ALERT(SpecifyingPointError, Error, ErrSpecifyingPoint, NoText, ())
CODE_ALERT(PointPresentError, Error, ErrPointPresent, NoText, ())
CODE_ALERT(ConstraintCrossesError, Error, ErrConstraintCrosses, NoText, ())
CODE_ALERT(ClickInsideTerrainError, Error, ErrClickInsideTerrain, NoText, ())
CODE_ALERT(NotItsObstacleError, Error, ErrNotItsObstacle, NoText, ())
CODE_ALERT(LevelsError, Error, ErrLevels, NoText, ())
CODE_ALERT(LayerError, Error, ErrLayer, NoText, ())
CODE_ALERT(DialogError, Error, ErrDialog, NoText, ())

CODE_ALERT(DefaultsError, Error, ErrDefaults, NoText, ())
CODE_ALERT(TxtExtensionError, Error, ErrTxtExtension, NoText, ())
CODE_ALERT(TwoOutlinesError, Error, ErrTwoOutlines, NoText, ())
CODE_ALERT(NoConditionsError, Error, ErrNoConditions, NoText, ())
CODE_ALERT(FloorPlanRefused, Error, ErrDatabase, ErrorEntry(220, "The floor plan could not be brought to front."), ())
CODE_ALERT(GroupsLeftSuspended, Warning, ErrDatabase, ErrorEntry(250, "Grouping could not be turned back on: it stays suspended."), ())
CODE_ALERT(OverwriteLeftOn, Warning, ErrDatabase, ErrorEntry(251, "Overwriting library parts could not be turned back off: a new part may replace one of the same name."), ())
CODE_ALERT(ProjectionLeftChanged, Warning, ErrDatabase, ErrorEntry(252, "The 3D view's projection could not be given back: it stays as the add-on set it."), ())
CODE_ALERT(CameraDisplayLeftChanged, Warning, ErrDatabase, ErrorEntry(253, "The display of cameras could not be given back: every camera of a path stays shown."), ())

// "Error while finding data.", with what could not be found beneath.
CODE_ALERT(SelectionUnread, Error, ErrFindingData, ErrorEntry(ErrSelectionUnread, "The selected elements could not be read."), ())
CODE_ALERT(SelectionUnreadWarning, Warning, ErrFindingData, ErrorEntry(ErrSelectionUnread, "The selected elements could not be read."), ())
CODE_ALERT(TerrainsUnread, Error, ErrFindingData, ErrorEntry(ErrTerrainsUnread, "The project's terrains could not be read."), ())
CODE_ALERT(OutlinesUnread, Error, ErrFindingData, ErrorEntry(ErrOutlinesUnread, "The project's terrain outlines could not be read."), ())
CODE_ALERT(PartSearchRefused, Error, ErrFindingData, ErrorEntry(224, "The libraries could not be searched for {1}."), (Name))
CODE_ALERT(PartSearchRefusedWarning, Warning, ErrFindingData, ErrorEntry(224, "The libraries could not be searched for {1}."), (Name))
CODE_ALERT(FrontWindowUnknown, Error, ErrFindingData, ErrorEntry(225, "The host did not tell which window is in front."), ())
CODE_ALERT(FrontWindowUnknownWarning, Warning, ErrFindingData, ErrorEntry(225, "The host did not tell which window is in front."), ())
CODE_ALERT(SubPaletteUnread, Error, ErrFindingData, ErrorEntry(226, "The sub-palette's window could not be made from the module's resources."), ())
CODE_ALERT(LibrariesUnlisted, Error, ErrFindingData, ErrorEntry(227, "The host did not list its active libraries."), ())
CODE_ALERT(LayerUnread, Error, ErrFindingData, ErrorEntry(228, "The tool's layer (index {1}) could not be read."), (Count))
CODE_ALERT(LocatorsUnread, Error, ErrFindingData, ErrorEntry(229, "The coordinate locators could not be read: the objects would land at the file's own coordinates."), ())
CODE_ALERT(ObjectDefaultsUnread, Warning, ErrFindingData, ErrorEntry(230, "The object tool's default settings could not be read."), ())
CODE_ALERT(PartParamsUnread, Warning, ErrFindingData, ErrorEntry(231, "The parameters of the library part could not be read."), ())
CODE_ALERT(PartParamsMissing, Warning, ErrFindingData, ErrorEntry(232, "The library part lacks parameters its settings need."), ())
CODE_ALERT(ObjectDialogUnanswered, Warning, ErrFindingData, ErrorEntry(233, "The object settings dialog gave no parameters back."), ())
CODE_ALERT(GISSubtypesUncounted, Error, ErrFindingData, ErrorEntry(234, "The subtype parameters of the GIS object part could not be counted."), ())
CODE_ALERT(LibrariesNotLoaded, Warning, ErrFindingData, ErrorEntry(235, "The add-on's libraries could not be loaded: its tools may miss their parts."), ())
CODE_ALERT(PrefsUnread, Warning, ErrFindingData, ErrorEntry(236, "The add-on's preferences could not be read: the tools start from their built-in settings."), ())
CODE_ALERT(GISNamesUnread, Warning, ErrFindingData, ErrorEntry(237, "The names of the project's GIS objects could not be read."), ())
CODE_ALERT(GISObjectsUnread, Warning, ErrFindingData, ErrorEntry(238, "The project's GIS objects could not be read."), ())
CODE_ALERT(LocatorSearchRefused, Warning, ErrFindingData, ErrorEntry(239, "The worksheet could not be searched for a placed coordinate locator."), ())
CODE_ALERT(LocatorParamsUnread, Warning, ErrFindingData, ErrorEntry(240, "The parameters of the selected coordinate locator could not be read."), ())
// Shown through the finding code of their entry (ErrorCode.hpp), which a step hands back.
CODE_ALERT(TerrainPointsUnread, Error, ErrFindingData, ErrorEntry(ErrTerrainPointsUnread, "The project's terrain points could not be read."), ())
CODE_ALERT(ObjectsUnread, Error, ErrFindingData, ErrorEntry(ErrObjectsUnread, "The project's objects of the tool could not be read."), ())
CODE_ALERT(PartSearchUnanswered, Error, ErrFindingData, ErrorEntry(ErrPartSearchUnanswered, "The libraries could not be searched for the part the command needs."), ())
CODE_ALERT(StopUnknown, Error, ErrFindingData, ErrorEntry(ErrStopUnknown, "The host did not tell whether the user stopped the pass."), ())
CODE_ALERT(ObjectDataUnread, Error, ErrFindingData, ErrorEntry(ErrObjectDataUnread, "The data the add-on keeps with an object could not be read."), ())
CODE_ALERT(SelectionUnkept, Error, ErrFindingData, ErrorEntry(ErrSelectionUnkept, "The selection was never read: it could not be given back."), ())
CODE_ALERT(LinesUnchecked, Error, ErrFindingData, ErrorEntry(ErrLinesUnchecked, "The constraint lines could not be read to check a crossing."), ())
CODE_ALERT(LegacySlabsUnread, Error, ErrFindingData, ErrorEntry(ErrLegacySlabsUnread, "The slabs and the layer earlier releases left could not be looked for."), ())

// Result codes told as warnings: imports, the coordinate locator, the project's upkeep.
CODE_ALERT(ModifyingWarning, Warning, ErrModifying, NoText, ())
CODE_ALERT(DatabaseWarning, Warning, ErrDatabase, NoText, ())
CODE_ALERT(SettingsWarning, Warning, ErrSettings, NoText, ())
CODE_ALERT(CreatingObjectWarning, Warning, ErrCreatingObject, NoText, ())
CODE_ALERT(SpecifyingPointWarning, Warning, ErrSpecifyingPoint, NoText, ())
CODE_ALERT(ClickInsideTerrainWarning, Warning, ErrClickInsideTerrain, NoText, ())
CODE_ALERT(LayerWarning, Warning, ErrLayer, NoText, ())
CODE_ALERT(DialogWarning, Warning, ErrDialog, NoText, ())
CODE_ALERT(NoTxtExtensionWarning, Warning, ErrNoTxtExtension, NoText, ())
CODE_ALERT(NoDxfExtensionWarning, Warning, ErrNoDxfExtension, NoText, ())
CODE_ALERT(JustInsertLocatorWarning, Warning, ErrJustInsertLocator, NoText, ())
CODE_ALERT(NotTheNeededObjectWarning, Warning, ErrNotTheNeededObject, NoText, ())
CODE_ALERT(NoLayersChosen, Warning, ErrNoConditions, Entry(GeneralTableBase, 48), ())  // "Select the layers containing the survey only:"
CODE_ALERT(NoTypesChosen, Warning, ErrNoConditions, Entry(SOSITableBase, 6), ())  // "Select only the OBJEKTTYPE you want to import:"
CODE_ALERT(TableMissing, Warning, ErrReadingFile, ErrorEntry(TableMissingText), (Name))

// The codes steps hand back: what the step found tells the words.
RESULT_ALERT(ResultError, Error, NoText, (Code))
RESULT_ALERT(ResultWarning, Warning, NoText, (Code))
RESULT_ALERT(ResultLeaving, Error, ErrorEntry(NotUpdatedText), (Code, Name))

// Worded from the tables' own texts.
TEXT_ALERT(NameUsed, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(NameUsedText), NoText, ())
TEXT_ALERT(Intervals, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(IntervalsText), NoText, ())
TEXT_ALERT(OffsetNotStored, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(OffsetNotStoredText), NoText, ())
TEXT_ALERT(PaletteNotOpened, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(PaletteNotOpenedText), NoText, ())
TEXT_ALERT(MenuTextNotSet, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(MenuTextNotSetText), NoText, ())
TEXT_ALERT(NotStarted, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(193, "Lodravix could not start: the host refused its menu, library or notifications."), NoText, ())
TEXT_ALERT(SettingsFileNotAFile, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(190, "The settings file {1} is no file (a folder, a pipe, a device): not read."), NoText, (Name))
TEXT_ALERT(ShpExtension, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(ShpExtensionText), NoText, ())
TEXT_ALERT(HeightFieldMissing, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(HeightFieldMissingText), NoText, ())
TEXT_ALERT(NotMeasured, Warning, ErrorEntry(ErrorTitleEntry), ErrorEntry(NotMeasuredText), ErrorEntry(NotMeasuredListText), (Name))
TEXT_ALERT(SlopeAngleRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(SlopeAngleText), NoText, (Name))
TEXT_ALERT(ZeroWidthRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(ZeroWidthText), NoText, (Name))
TEXT_ALERT(CrossingOutlineRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(CrossingOutlineText), NoText, (Name))
TEXT_ALERT(FlatOutlineRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(FlatOutlineText), NoText, (Name))
TEXT_ALERT(LevelOutOfReachRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(LevelOutOfReachText), NoText, (Name))
TEXT_ALERT(TooSteepRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(TooSteepText), NoText, (Name))
TEXT_ALERT(OffTerrainRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(OffTerrainText), NoText, (Name))
TEXT_ALERT(NoBodyRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(NoBodyText), NoText, (Name))
TEXT_ALERT(ThicknessRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(ThicknessText), NoText, (Name))
TEXT_ALERT(OnePlaceRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(OnePlaceText), NoText, (Name))
TEXT_ALERT(SteepEdgeRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(SteepEdgeText), NoText, (Name))
TEXT_ALERT(TerrainRefusedBody, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(TerrainRefusedText), NoText, (Name))
TEXT_ALERT(EditRefused, Error, ErrorEntry(ErrorTitleEntry), ErrorEntry(EditRefusedText), NoText, (Name))
TEXT_ALERT(AscExtension, Warning, ErrorEntry(ErrorTitleEntry), Entry(GeneralTableBase, 247), NoText, ())  // "The name of the source file must end with the extension .ASC"
TEXT_ALERT(ZeroDxfUnit, Warning, ErrorEntry(ErrorTitleEntry), Entry(GeneralTableBase, 250), NoText, ())  // "The length of a DXF unit must be greater than 0."
TEXT_ALERT(TerrainExists, Error, ErrorEntry(ErrorTitleEntry), Entry(ImportTableBase, 34), NoText, ())  // "A terrain still exist!"
TEXT_ALERT(NeedsTerrain, Error, ErrorEntry(ErrorTitleEntry), Entry(ImportTableBase, 7), NoText, ())  // "Command is applied when you have a terrain!"
TEXT_ALERT(NeedsTerrainAndPath, Error, ErrorEntry(ErrorTitleEntry), Entry(ImportTableBase, 8), NoText, ())  // "... a terrain and a selected polyline!"
TEXT_ALERT(LayerDeleted, Error, NoText, Entry(CommonTableBase, 30), NoText, ())
TEXT_ALERT(NotAvailable, Information, NoText, Entry(CommonTableBase, 90), NoText, ())  // "This tool is not available yet."
TEXT_ALERT(ExportComplete, Information, NoText, Entry(GeneralTableBase, 231), NoText, ())  // "Export complete!"
TEXT_ALERT(TerrainCreated, Information, NoText, Entry(ImportTableBase, 33), NoText, ())
TEXT_ALERT(LeftOffTerrains, Information, NoText, ErrorEntry(185, "Selected objects outside every terrain, left where they were by gravity: {1}."), NoText, (Count))
// clang-format on
