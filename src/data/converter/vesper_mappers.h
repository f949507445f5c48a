/*
 * Narrows the converter's transfer objects to what the domain uses: keys, sizes, content type and
 * the paging numbers other than the total stop here. The overloads are picked by argument type,
 * and the one for a single conversion has to stand before the page overload that calls it.
 */
#pragma once

// Transfer objects of the converter operations to their entities.

#include "data/converter/vesper_conversions_list_dto.h"
#include "data/converter/vesper_convert_result_model.h"
#include "data/converter/vesper_file_data_model.h"
#include "domain/converter/paginated_vesper_conversions.h"
#include "domain/converter/vesper_convert_result.h"
#include "domain/converter/vesper_file_data.h"

inline VesperConversion toDomain(const VesperConversionModel &m) {
    // Filled by position: both file names are QStrings, so the compiler would not notice a swap.
    return VesperConversion{m.id, m.name, m.sourceFilename, m.resultFilename, m.createdAt};
}

inline PaginatedVesperConversions toDomain(const VesperConversionsListDto &d) {
    PaginatedVesperConversions p;
    p.items.reserve(d.conversions.size());
    for (const VesperConversionModel &m : d.conversions)
        p.items.append(toDomain(m));
    p.total = d.total;
    return p;
}

inline VesperConvertResult toDomain(const VesperConvertResultModel &m) {
    return VesperConvertResult{m.bytes, m.filename};
}

inline VesperFileData toDomain(const VesperFileDataModel &m) {
    return VesperFileData{m.bytes, m.filename};
}
