#!/usr/bin/python3
"""Builds the archive fixture matrix in a folder with zip, 7z, bsdtar, gzip,
bzip2, xz and Python, and writes manifest.json: for each archive its
password (hex of the bytes the test types, as UTF-8) and either the files
it must list (path -> text) or the error key it must give."""
import binascii, hashlib, hmac, io, json, lzma, os, struct, subprocess, sys, tarfile, zipfile, zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
src = os.path.join(out, 'src')
os.makedirs(os.path.join(src, 'dir'), exist_ok=True)
A = 'hello a\n'
B = 'b line\n' * 2000
open(os.path.join(src, 'a.txt'), 'w').write(A)
open(os.path.join(src, 'dir', 'b.txt'), 'w').write(B)
FILES = {'a.txt': A, 'dir/b.txt': B}
manifest = []


def run(*args, **kw):
    subprocess.run(list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def add(name, files=None, password=None, error=None, **extra):
    row = {'file': name, 'files': files, 'error': error}
    if password is not None:
        row['password'] = password
    row.update(extra)
    manifest.append(row)


def path(name):
    return os.path.join(out, name)


def read(name):
    return open(path(name), 'rb').read()


def write(name, data):
    open(path(name), 'wb').write(data)


# --- ZIP made by Info-ZIP and 7-Zip -------------------------------------
run('zip', '-qr', path('plain.zip'), 'a.txt', 'dir', cwd=src)
add('plain.zip', FILES)
run('zip', '-qr', '-P', 'secret', path('trad.zip'), 'a.txt', 'dir', cwd=src)
add('trad.zip', FILES, 'secret')
add('trad.zip', error='ws_document_preview_archive_password_required', tag='no password')
add('trad.zip', error='ws_document_preview_archive_password_wrong', password='wrong')
add('trad.zip', FILES, 'secret ', tag='trailing blank')
for bits in (128, 192, 256):
    run('7z', 'a', '-tzip', '-psecret', '-mem=AES%d' % bits, path('aes%d.zip' % bits), 'a.txt', 'dir', cwd=src)
    add('aes%d.zip' % bits, FILES, 'secret')
add('aes256.zip', error='ws_document_preview_archive_password_wrong', password='wrong')
# Data descriptors: Info-ZIP writing to a pipe.
with open(path('descriptor.zip'), 'wb') as f:
    subprocess.run(['zip', '-q', '-P', 'secret', '-', 'a.txt', 'dir/b.txt'], cwd=src, stdout=f, check=True)
add('descriptor.zip', FILES, 'secret')
# Sizes zeroed in both headers: only the gap search finds the data.
data = bytearray(read('descriptor.zip'))
for sig, off in ((b'PK\x03\x04', 18), (b'PK\x01\x02', 20)):
    i = data.find(sig)
    while i >= 0:
        data[i + off:i + off + 4] = b'\0\0\0\0'
        i = data.find(sig, i + 4)
write('zero_sizes.zip', bytes(data))
add('zero_sizes.zip', FILES, 'secret', reader='own')
# Stray bytes after the end record and before the archive.
write('trailing_junk.zip', read('trad.zip') + b'stray bytes after the end')
add('trailing_junk.zip', FILES, 'secret')
write('leading_junk.zip', b'PK stray stub ' * 10 + read('trad.zip'))
add('leading_junk.zip', FILES, 'secret')
write('leading_junk_aes.zip', b'PK stray stub ' * 10 + read('aes256.zip'))
add('leading_junk_aes.zip', FILES, 'secret')
# Cyrillic passwords as the archivers' code pages encode them.
for cp in ('utf-8', 'cp866', 'cp1251'):
    name = 'ru_%s.zip' % cp.replace('-', '')
    subprocess.run([b'zip', b'-qr', b'-P', 'пароль'.encode(cp), path(name).encode(), b'a.txt', b'dir'], cwd=src,
                   check=True)
    add(name, FILES, 'пароль')
    add(name, error='ws_document_preview_archive_password_wrong', password='Пароль')


# --- WinZip AES written here: AE-1 and AE-2, any key size ----------------
def aes_ctr(key, data):
    blocks = b''.join(struct.pack('<QQ', n + 1, 0) for n in range((len(data) + 15) // 16))
    cipher = {16: 'aes-128-ecb', 24: 'aes-192-ecb', 32: 'aes-256-ecb'}[len(key)]
    stream = subprocess.run(['openssl', 'enc', '-' + cipher, '-nopad', '-K', key.hex()], input=blocks,
                            stdout=subprocess.PIPE, check=True).stdout
    return bytes(a ^ b for a, b in zip(data, stream))


def winzip_aes(entries, password, strength, version):
    salt_len, key_len = {1: (8, 16), 2: (12, 24), 3: (16, 32)}[strength]
    body, central = b'', b''
    for name, content in entries:
        raw = zlib.compressobj(9, zlib.DEFLATED, -15)
        comp = raw.compress(content) + raw.flush()
        salt = hashlib.sha256(name.encode() + bytes([strength])).digest()[:salt_len]
        derived = hashlib.pbkdf2_hmac('sha1', password, salt, 1000, 2 * key_len + 2)
        enc = aes_ctr(derived[:key_len], comp)
        mac = hmac.new(derived[key_len:2 * key_len], enc, hashlib.sha1).digest()[:10]
        payload = salt + derived[2 * key_len:] + enc + mac
        crc = 0 if version == 2 else zlib.crc32(content)
        extra = struct.pack('<HHHH', 0x9901, 7, version, 0x4541) + bytes([strength]) + struct.pack('<H', 8)
        nb = name.encode()
        local = struct.pack('<4sHHHHHIIIHH', b'PK\x03\x04', 51, 1, 99, 0, 0x21, crc, len(payload), len(content),
                            len(nb), len(extra)) + nb + extra
        central += struct.pack('<4sHHHHHHIIIHHHHHII', b'PK\x01\x02', 51, 51, 1, 99, 0, 0x21, crc, len(payload),
                               len(content), len(nb), len(extra), 0, 0, 0, 0, len(body)) + nb + extra
        body += local + payload
    end = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, len(entries), len(entries), len(central), len(body), 0)
    return body + central + end


for version in (1, 2):
    for strength in (1, 2, 3):
        name = 'ae%d_s%d.zip' % (version, strength)
        write(name, winzip_aes([('a.txt', A.encode()), ('dir/b.txt', B.encode())], b'secret', strength, version))
        add(name, FILES, 'secret', check7z='secret')
write('ae2_cp1251.zip', winzip_aes([('a.txt', A.encode())], 'пароль'.encode('cp1251'), 3, 2))
add('ae2_cp1251.zip', {'a.txt': A}, 'пароль')


# --- Traditional encryption written here, mixed with AES -------------------
CRC_TABLE = [0] * 256
for n in range(256):
    c = n
    for _ in range(8):
        c = 0xEDB88320 ^ (c >> 1) if c & 1 else c >> 1
    CRC_TABLE[n] = c


def zipcrypto(password, plain):
    k = [0x12345678, 0x23456789, 0x34567890]

    def update(b):
        k[0] = CRC_TABLE[(k[0] ^ b) & 0xFF] ^ (k[0] >> 8)
        k[1] = ((k[1] + (k[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        k[2] = CRC_TABLE[(k[2] ^ (k[1] >> 24)) & 0xFF] ^ (k[2] >> 8)

    for b in password:
        update(b)
    out = bytearray()
    for b in plain:
        t = (k[2] | 2) & 0xFFFF
        out.append(b ^ (((t * (t ^ 1)) >> 8) & 0xFF))
        update(b)
    return bytes(out)


def mixed_zip(entries):
    """entries: (name, content, kind, password) with kind 'aes' or 'trad'."""
    body, central = b'', b''
    for name, content, kind, password in entries:
        raw = zlib.compressobj(9, zlib.DEFLATED, -15)
        comp = raw.compress(content) + raw.flush()
        crc = zlib.crc32(content)
        nb = name.encode()
        if kind == 'aes':
            salt = hashlib.sha256(nb).digest()[:16]
            derived = hashlib.pbkdf2_hmac('sha1', password, salt, 1000, 66)
            enc = aes_ctr(derived[:32], comp)
            payload = salt + derived[64:] + enc + hmac.new(derived[32:64], enc, hashlib.sha1).digest()[:10]
            extra = struct.pack('<HHHH', 0x9901, 7, 1, 0x4541) + bytes([3]) + struct.pack('<H', 8)
            method = 99
        else:
            payload = zipcrypto(password, bytes(11) + bytes([crc >> 24]) + comp)
            extra, method = b'', 8
        local = struct.pack('<4sHHHHHIIIHH', b'PK\x03\x04', 51, 1, method, 0, 0x21, crc, len(payload),
                            len(content), len(nb), len(extra)) + nb + extra
        central += struct.pack('<4sHHHHHHIIIHHHHHII', b'PK\x01\x02', 51, 51, 1, method, 0, 0x21, crc,
                               len(payload), len(content), len(nb), len(extra), 0, 0, 0, 0, len(body)) + nb + extra
        body += local + payload
    end = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, len(entries), len(entries), len(central), len(body), 0)
    return body + central + end


write('mixed_aes_trad.zip', mixed_zip([('a.txt', A.encode(), 'aes', b'secret'),
                                       ('dir/b.txt', B.encode(), 'trad', b'secret')]))
add('mixed_aes_trad.zip', FILES, 'secret', reader='own', check7z='secret')
write('trad_here.zip', mixed_zip([('a.txt', A.encode(), 'trad', b'secret'),
                                  ('dir/b.txt', B.encode(), 'trad', b'secret')]))
add('trad_here.zip', FILES, 'secret', reader='own', check7z='secret')
write('one_other_password.zip', mixed_zip([('a.txt', A.encode(), 'trad', b'secret'),
                                           ('c.txt', b'c', 'trad', b'other'),
                                           ('dir/b.txt', B.encode(), 'trad', b'secret')]))
add('one_other_password.zip', error='ws_document_preview_archive_password_wrong', password='secret')


# --- Zip64: the 32-bit directory offset is 0xFFFFFFFF ---------------------
def to_zip64(data):
    end = data.rfind(b'PK\x05\x06')
    _, _, _, n1, n2, size, offset, _ = struct.unpack('<4sHHHHIIH', data[end:end + 22])
    z64 = struct.pack('<4sQHHIIQQQQ', b'PK\x06\x06', 44, 45, 45, 0, 0, n1, n2, size, offset)
    loc = struct.pack('<4sIQI', b'PK\x06\x07', 0, end, 1)
    eocd = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, n1, n2, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return data[:end] + z64 + loc + eocd


write('zip64_trad.zip', to_zip64(read('trad.zip')))
add('zip64_trad.zip', FILES, 'secret', reader='own')
write('zip64_plain.zip', to_zip64(read('plain.zip')))
add('zip64_plain.zip', FILES)

# --- Names ---------------------------------------------------------------
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w') as z:
    for n in ('./a.txt', 'dir/', '../evil.txt', 'x/../y.txt', '/abs/b.txt', 'C:\\win\\c.txt', 'B.txt'):
        z.writestr(n, 'n') if not n.endswith('/') else z.writestr(n, '')
write('traversal.zip', buf.getvalue())
add('traversal.zip', {'a.txt': 'n', 'abs/b.txt': 'n', 'B.txt': 'n', 'C:/win/c.txt': 'n'})
# A CP866 name without the UTF-8 flag, plain and encrypted.
for src_name, dst in (('plain.zip', 'cp866_plain.zip'), ('trad.zip', 'cp866_trad.zip')):
    data = read(src_name).replace(b'dir/b.txt', 'при/b.txt'.encode('cp866'))
    write(dst, data)
    add(dst, {'a.txt': A, 'при/b.txt': B}, None if src_name == 'plain.zip' else 'secret')
# Names written the way archivers on Russian Windows write them: CP866
# without the UTF-8 flag, by zip (from files named in CP866) and by Python;
# a name flagged as UTF-8 is kept as it stands, whatever it looks like.
REPORT = 'Отчёт за март.txt'
ru = os.path.join(out, 'src_cp866')
os.makedirs(os.path.join(ru, 'Папка'.encode('cp866').decode('utf-8', 'surrogateescape')), exist_ok=True)
for name in (REPORT, 'Папка/Счёт №5.txt'):
    raw = name.encode('cp866').decode('utf-8', 'surrogateescape')
    open(os.path.join(ru, raw), 'w').write('ru')
run('zip', '-qr', path('cp866_zip_tool.zip'), '.', cwd=ru)
add('cp866_zip_tool.zip', {REPORT: 'ru', 'Папка/Счёт №5.txt': 'ru'})
run('zip', '-qr', '-P', 'secret', path('cp866_zip_tool_trad.zip'), '.', cwd=ru)
add('cp866_zip_tool_trad.zip', {REPORT: 'ru', 'Папка/Счёт №5.txt': 'ru'}, 'secret')


class Cp866Info(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode('cp866'), self.flag_bits & ~0x800


buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(Cp866Info(REPORT), 'ru')
    z.writestr(Cp866Info('Ёлка/ёж.txt'), 'ru')
    z.writestr('Отчёт за март.txt'.encode('cp866').decode('cp437'), 'flagged')
assert [i.flag_bits & 0x800 for i in zipfile.ZipFile(io.BytesIO(buf.getvalue())).infolist()] == [0, 0, 0x800]
write('cp866_python.zip', buf.getvalue())
add('cp866_python.zip', {REPORT: 'ru', 'Ёлка/ёж.txt': 'ru', 'ÄΓτ±Γ ºá ¼áαΓ.txt': 'flagged'})
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w') as z:
    z.writestr('папка/файл.txt', 'utf')
write('utf8_names.zip', buf.getvalue())
add('utf8_names.zip', {'папка/файл.txt': 'utf'})
os.symlink('a.txt', os.path.join(src, 'link.txt'))
run('zip', '-qry', path('symlink.zip'), 'a.txt', 'link.txt', cwd=src)
add('symlink.zip', {'a.txt': A})
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w') as z:
    z.writestr('only/', '')
write('dirs_only.zip', buf.getvalue())
add('dirs_only.zip', error='ws_document_preview_archive_empty')

# --- TAR and compressed files -----------------------------------------------
run('bsdtar', '-cf', path('plain.tar'), 'a.txt', 'dir', 'link.txt', cwd=src)
add('plain.tar', FILES)
run('bsdtar', '-czf', path('report.TAR.GZ'), 'a.txt', 'dir', cwd=src)
add('report.TAR.GZ', FILES)
run('bsdtar', '-cjf', path('x.tbz2'), 'a.txt', 'dir', cwd=src)
add('x.tbz2', FILES)
run('bsdtar', '-cJf', path('x.tar.xz'), 'a.txt', 'dir', cwd=src)
add('x.tar.xz', FILES)
run('7z', 'a', '-t7z', path('x.7z'), 'a.txt', cwd=src)
add('x.7z', error='ws_document_preview_archive_unsupported_format')
for tool, ext in (('gzip', 'gz'), ('bzip2', 'bz2'), ('xz', 'xz')):
    with open(path('notes.txt.' + ext), 'wb') as f:
        subprocess.run([tool, '-c', os.path.join(src, 'dir', 'b.txt')], stdout=f, check=True)
    add('notes.txt.' + ext, {'notes.txt': B})
write('data.gz', zlib.compress(read('plain.tar'), wbits=31) if hasattr(zlib, 'compress') else b'')
add('data.gz', FILES)
buf = io.BytesIO()
with tarfile.open(fileobj=buf, mode='w') as t:
    for n in ('../evil.txt', './a.txt', '/abs/b.txt'):
        info = tarfile.TarInfo(n)
        info.size = 1
        t.addfile(info, io.BytesIO(b'n'))
write('traversal.tar', buf.getvalue())
add('traversal.tar', {'a.txt': 'n', 'abs/b.txt': 'n'})
write('truncated.zip', read('plain.zip')[:40])
add('truncated.zip', error='ws_document_preview_archive_failed')

# --- Bombs ------------------------------------------------------------------
comp = zlib.compressobj(9, zlib.DEFLATED, -15)
zeros = bytes(1 << 20)
bomb = b''.join(comp.compress(zeros) for _ in range(400)) + comp.flush()
crc = 0
for _ in range(400):
    crc = zlib.crc32(zeros, crc)
nb = b'zeros.bin'
local = struct.pack('<4sHHHHHIIIHH', b'PK\x03\x04', 20, 0, 8, 0, 0x21, crc, len(bomb), 400 << 20, len(nb), 0) + nb
central = struct.pack('<4sHHHHHHIIIHHHHHII', b'PK\x01\x02', 20, 20, 0, 8, 0, 0x21, crc, len(bomb), 400 << 20,
                      len(nb), 0, 0, 0, 0, 0, 0) + nb
end = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, 1, 1, len(central), len(local) + len(bomb), 0)
write('bomb.zip', local + bomb + central + end)
with open(path('bomb.xz'), 'wb') as f:
    c = lzma.LZMACompressor(preset=0)
    for _ in range(400):
        f.write(c.compress(zeros))
    f.write(c.flush())

json.dump(manifest, open(path('manifest.json'), 'w'), ensure_ascii=False, indent=1)
