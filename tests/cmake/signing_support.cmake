# What the signing tests share: a throwaway code-signing PKI, and the checks
# of a signed exe and of the jar appended to it.
#
# zelt_throwaway_pki(<folder>) makes the PKI with openssl in the build folder
# on every run (no key is ever committed):
#   root.crt                the root the signatures verify against
#   publisher.crt/.key      a code-signing certificate and its key
#   publisher-locked.key    the same key, encrypted with the line in password.txt
#   publisher.p12           certificate and key in a PKCS #12 file, same password
#   wrong-password.txt      another password
#   server.crt              a certificate of the same key for TLS servers only
#   other.key               a key that belongs to no certificate
#   ecdsa.crt/.key          a code-signing certificate with an ECDSA key, whose
#                           signatures vary in size

function(_zelt_openssl folder)
    execute_process(COMMAND ${ZELT_OPENSSL} ${ARGN} WORKING_DIRECTORY ${folder}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "openssl ${command} failed:\n${output}")
    endif()
endfunction()

function(zelt_throwaway_pki folder)
    find_program(ZELT_OPENSSL openssl REQUIRED)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    file(WRITE ${folder}/extensions.cnf "[root]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[codesigning]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
authorityKeyIdentifier = keyid
[server]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
")
    file(WRITE ${folder}/password.txt "throwaway password\n")
    file(WRITE ${folder}/wrong-password.txt "another password\n")
    set(rsa genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048)
    _zelt_openssl(${folder} ${rsa} -out root.key)
    _zelt_openssl(${folder} req -new -x509 -key root.key -subj "/CN=Zelt Test Root" -days 7
        -config extensions.cnf -extensions root -out root.crt)
    foreach(key IN ITEMS publisher other)
        _zelt_openssl(${folder} ${rsa} -out ${key}.key)
    endforeach()
    _zelt_openssl(${folder} genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ecdsa.key)
    # Each certificate: its request, then the root's signature.
    set(serial 4096)
    foreach(certificate IN ITEMS publisher:publisher:codesigning server:publisher:server ecdsa:ecdsa:codesigning)
        string(REPLACE ":" ";" fields ${certificate})
        list(GET fields 0 name)
        list(GET fields 1 key)
        list(GET fields 2 extensions)
        math(EXPR serial "${serial} + 1")
        _zelt_openssl(${folder} req -new -key ${key}.key -subj "/CN=Zelt Test Publisher" -out ${name}.csr)
        _zelt_openssl(${folder} x509 -req -in ${name}.csr -CA root.crt -CAkey root.key -set_serial ${serial}
            -days 7 -extfile extensions.cnf -extensions ${extensions} -out ${name}.crt)
    endforeach()
    _zelt_openssl(${folder} pkey -in publisher.key -aes256 -passout file:password.txt -out publisher-locked.key)
    _zelt_openssl(${folder} pkcs12 -export -inkey publisher.key -in publisher.crt -certfile root.crt
        -passout file:password.txt -out publisher.p12)
endfunction()

# Sets `out` to why the signature of `file` does not verify against the root
# certificate `root`, "" when it does.
function(zelt_signature_problem file root out)
    find_program(ZELT_OSSLSIGNCODE osslsigncode REQUIRED)
    execute_process(COMMAND ${ZELT_OSSLSIGNCODE} verify -CAfile ${root} -in ${file}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(problem "")
    if(NOT result EQUAL 0 OR NOT output MATCHES "Signature verification: ok")
        set(problem "the signature of ${file} does not verify (${result}):\n${output}")
    endif()
    set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# Sets `out` to why the jar appended to `file` does not read natively, ""
# when it does: Java's own reader runs `class` from it with the arguments
# one and "two words" and it prints `said`, and unzip, which takes the
# offsets literally, lists `entry` without a complaint.
function(zelt_appended_jar_problem file class entry said out)
    find_program(ZELT_JAVA java REQUIRED)
    find_program(ZELT_UNZIP unzip REQUIRED)
    set(problem "")
    execute_process(COMMAND ${ZELT_JAVA} -Djava.awt.headless=true -cp ${file} ${class} one "two words"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(FIND "${output}" "${said}" at)
    if(NOT result EQUAL 0 OR at EQUAL -1)
        string(APPEND problem "java does not run ${class} from ${file} (${result}):\n${output}\n")
    endif()
    execute_process(COMMAND ${ZELT_UNZIP} -l ${file} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(FIND "${output}" "${entry}" at)
    if(NOT result EQUAL 0 OR at EQUAL -1)
        string(APPEND problem "unzip does not list ${entry} in ${file} without a complaint (${result}):\n${output}")
    endif()
    set(${out} "${problem}" PARENT_SCOPE)
endfunction()
